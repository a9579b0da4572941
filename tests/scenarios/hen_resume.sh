#!/usr/bin/env bash
# Leaving the hen yard in the middle of a need and coming back: every hen stands at its point
# with its saved order and count, and the hen that was being served asks for the same need again.
# Two runs of the game share one store file. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

# First visit: the house is built and the yard has two hens. Both get their first need served;
# then the first hen's second need is served and the child leaves one second into it.
cat > "$work/first.txt" <<'SCRIPT'
set store HenHouse int 1
set store TotalHen int 1
load HenFarm
expect count /Canvas/Yard/HenPoints/P0 == 1
expect count /Canvas/Yard/HenPoints/P1 == 1
wait 4.1
drag /Canvas/Yard/PropsPanel/0 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/1 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/2 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/HenPoints/P0/#0/HenObj to /Canvas/Yard/HouseHit
drag /Canvas/Yard/PropsPanel/0 to /Canvas/Yard/HenPoints/P1
drag /Canvas/Yard/PropsPanel/1 to /Canvas/Yard/HenPoints/P1
drag /Canvas/Yard/PropsPanel/2 to /Canvas/Yard/HenPoints/P1
drag /Canvas/Yard/HenPoints/P1/#0/HenObj to /Canvas/Yard/HouseHit
wait 2.1
expect store HenProcessVal0 == 1
expect store HenProcessVal1 == 1
wait 4.1
drag /Canvas/Yard/PropsPanel/0 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/1 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/2 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/HenPoints/P0/#0/HenObj to /Canvas/Yard/HouseHit
expect inactive /Canvas/Yard/HenPoints/P0/#0/Popup
wait 1
expect store HenProcessVal0 == 1
dump store STORE_BEFORE
SCRIPT

# Second visit: the same hens at the same points, at their saved counts; the first hen asks for
# its second need again and can be served.
cat > "$work/second.txt" <<'SCRIPT'
load HenFarm
expect active /Canvas/Yard/Coop
expect active /Canvas/Yard/Roof
expect count /Canvas/Yard/HenPoints/P0 == 1
expect count /Canvas/Yard/HenPoints/P1 == 1
expect count /Canvas/Yard/HenPoints/P2 == 0
expect exists /Canvas/Yard/HenPoints/P0/0
expect exists /Canvas/Yard/HenPoints/P1/1
expect field /Canvas/Yard/HenPoints/P0/#0 Hen.popupCount == 1
expect field /Canvas/Yard/HenPoints/P1/#0 Hen.popupCount == 1
dump store STORE_AFTER
wait 4.1
expect active /Canvas/Yard/HenPoints/P0/#0/Popup
drag /Canvas/Yard/PropsPanel/0 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/1 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/PropsPanel/2 to /Canvas/Yard/HenPoints/P0
drag /Canvas/Yard/HenPoints/P0/#0/HenObj to /Canvas/Yard/HouseHit
wait 2.1
expect field /Canvas/Yard/HenPoints/P0/#0 Hen.popupCount == 2
expect store HenProcessVal0 == 2
SCRIPT
sed -i "s|STORE_BEFORE|$work/before.json|; s|STORE_AFTER|$work/after.json|" "$work/first.txt" "$work/second.txt"

"$meadow" --headless --save "$store" --script "$work/first.txt"
"$meadow" --headless --save "$store" --script "$work/second.txt"

orders() { grep -E '"HenOrderArr_[01]value-[0-3]"' "$1" | tr -d ' ,'; }
[[ "$(orders "$work/before.json" | wc -l)" == 8 ]] || { echo "the two hens' orders were not saved"; exit 1; }
if [[ "$(orders "$work/before.json")" != "$(orders "$work/after.json")" ]]; then
    echo "a hen's order of needs changed across the restart"
    diff <(orders "$work/before.json") <(orders "$work/after.json")
    exit 1
fi
echo "resume ok"
