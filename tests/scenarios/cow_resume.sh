#!/usr/bin/env bash
# Leaving the stable in the middle of a need and coming back: the cow keeps its saved order and
# asks for the same need again. Two runs of the game share one store file. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

# First visit: the yard is already cleared; build the stable, serve the first need, start the
# second one and leave one second into it.
cat > "$work/first.txt" <<'SCRIPT'
set store FinishClean int 1
load Cow
expect active /Canvas/Step2
drag /Canvas/Step2/PanelHouse/0 to /Canvas/Step2/HousePlace
drag /Canvas/Step2/PanelWall/1 to /Canvas/Step2/wallObj
wait 2.2
drag /Canvas/Step2/PropsPanel/0 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/1 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/2 to /Canvas/Step2/Animals/#0/PoopObj
drag /Canvas/Step2/Animals/#0/CowModel to /Canvas/Step2/HousePlace
wait 5.6
expect field /Canvas/Step2/Animals/#0 CowCare.CurrProcessVal == 1
expect store CowCurrProcess0 == 1
dump store STORE_BEFORE
drag /Canvas/Step2/PropsPanel/0 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/1 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/2 to /Canvas/Step2/Animals/#0/PoopObj
drag /Canvas/Step2/Animals/#0/CowModel to /Canvas/Step2/HousePlace
wait 1
expect field /Canvas/Step2/Animals/#0 CowCare.CurrProcessVal == 1
SCRIPT

# Second visit: the same need is asked again, in the same order, and can be served.
cat > "$work/second.txt" <<'SCRIPT'
load Cow
expect active /Canvas/Step2
expect active /Canvas/Step2/DummyHouse
expect active /Canvas/Step2/wallObj
dump store STORE_AFTER
wait 2.2
expect field /Canvas/Step2/Animals/#0 CowCare.CurrProcessVal == 1
expect active /Canvas/Step2/Animals/#0/LoaderBG
drag /Canvas/Step2/PropsPanel/0 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/1 to /Canvas/Step2/Animals/#0/CowModel/CowObj
drag /Canvas/Step2/PropsPanel/2 to /Canvas/Step2/Animals/#0/PoopObj
drag /Canvas/Step2/Animals/#0/CowModel to /Canvas/Step2/HousePlace
wait 5.6
expect field /Canvas/Step2/Animals/#0 CowCare.CurrProcessVal == 2
expect store CowCurrProcess0 == 2
SCRIPT
sed -i "s|STORE_BEFORE|$work/before.json|; s|STORE_AFTER|$work/after.json|" "$work/first.txt" "$work/second.txt"

"$meadow" --headless --save "$store" --script "$work/first.txt"
"$meadow" --headless --save "$store" --script "$work/second.txt"

order() { grep -E '"Order0val_[0-3]"' "$1" | tr -d ' ,'; }
if [[ "$(order "$work/before.json")" != "$(order "$work/after.json")" ]]; then
    echo "the cow's order of needs changed across the restart"
    diff <(order "$work/before.json") <(order "$work/after.json")
    exit 1
fi
[[ -n "$(order "$work/before.json")" ]] || { echo "no saved order"; exit 1; }
echo "resume ok"
