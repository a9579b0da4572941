#!/usr/bin/env bash
# The orchard across restarts of the program with one store file: the scene opens on the
# clean-up until it was finished, then on the orchard; trees left mid-cycle are found where they
# stood, with the same need order. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

cat > "$work/first.txt" <<'SCRIPT'
load Fruitsfarm
expect active /Canvas/Cleaning
expect inactive /Canvas/FruitPlant
set store CleanProcess int 1
SCRIPT
"$meadow" --headless --save "$store" --script "$work/first.txt"

cat > "$work/second.txt" <<'SCRIPT'
load Fruitsfarm
expect inactive /Canvas/Cleaning
expect active /Canvas/FruitPlant
tap /Canvas/FruitPlant/HoleObj
tap /Canvas/FruitPlant/HoleObj
wait 4.2
drag /Canvas/FruitPlant/Panel/0 to /Canvas/FruitPlant/Spots/S0
drag /Canvas/FruitPlant/Panel/2 to /Canvas/FruitPlant/Spots/S1
wait 6.1
drag /Canvas/FruitPlant/Panel/3 to /Canvas/FruitPlant/Spots/S0
drag /Canvas/FruitPlant/Panel/4 to /Canvas/FruitPlant/Spots/S0
drag /Canvas/FruitPlant/Panel/5 to /Canvas/FruitPlant/Spots/S0
wait 2.1
expect store OrchardFruitPopUpVal0 == 2
expect store OrchardFruitSeedSprss0 == 1
expect store OrchardCurFruit1 == 2
dump store STORE_FILE
SCRIPT
sed -i "s|STORE_FILE|$work/before.json|" "$work/second.txt"
"$meadow" --headless --save "$store" --script "$work/second.txt"

stored() { grep -E "\"$1\"" "$work/before.json" | sed -E 's/.*: *([0-9.]+).*/\1/'; }
need0="$(stored OrchardFruitpopupCount0_2)"
need1="$(stored OrchardFruitpopupCount1_1)"
[[ -n "$need0" && -n "$need1" ]] || { echo "no saved need order"; exit 1; }

cat > "$work/third.txt" <<SCRIPT
load Fruitsfarm
expect active /Canvas/FruitPlant
expect inactive /Canvas/FruitPlant/Arrow
expect active /Canvas/FruitPlant/HoleObj
expect count /Canvas/FruitPlant/Spots/S2 == 0
expect field /Canvas/FruitPlant/Spots/S1/#0 SeedFruit.PosCheckId == 1
expect field /Canvas/FruitPlant/Spots/S0/#0/Seeds Image.sprite == orchard/apple_1
expect field /Canvas/FruitPlant/Spots/S1/#0/Seeds Image.sprite == orchard/pear_0
wait 4.2
expect field /Canvas/FruitPlant/Spots/S0/#0 SeedFruit.OrderId == $need0
expect field /Canvas/FruitPlant/Spots/S1/#0 SeedFruit.OrderId == $need1
tap /Canvas/FruitPlant/HoleObj
expect inactive /Canvas/FruitPlant/HoleObj
SCRIPT
"$meadow" --headless --save "$store" --script "$work/third.txt"
echo "resume ok"
