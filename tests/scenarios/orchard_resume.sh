#!/usr/bin/env bash
# The orchard across restarts of the program with one store file: the scene opens on the
# clean-up until it was finished (a clean-up left half done starts again), then on the orchard;
# trees left mid-cycle are found where they stood, with the same need order. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

# First visit: three pieces of rubbish binned, then the child leaves.
cat > "$work/first.txt" <<'SCRIPT'
load Fruitsfarm
expect active /Canvas/Cleaning
expect inactive /Canvas/FruitPlant
drag /Canvas/Cleaning/Rubbish/0 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/1 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/2 to /Canvas/Cleaning/Dustbin
expect text /Canvas/Cleaning/Counter/Count == "3/10"
SCRIPT
"$meadow" --headless --save "$store" --script "$work/first.txt"

# Second visit: the clean-up again from the start, finished this time; then two trees, and the
# child leaves in the middle of the apple tree's cycle.
cat > "$work/second.txt" <<'SCRIPT'
load Fruitsfarm
expect active /Canvas/Cleaning
expect text /Canvas/Cleaning/Counter/Count == "0/10"
wait 1.2
drag /Canvas/Cleaning/Rubbish/0 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/1 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/2 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/3 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/4 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/5 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/6 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/7 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/8 to /Canvas/Cleaning/Dustbin
drag /Canvas/Cleaning/Rubbish/9 to /Canvas/Cleaning/Dustbin
expect text /Canvas/Cleaning/Counter/Count == "10/10"
expect active /Canvas/Cleaning/PanelInst
wait 1.1
tap /Canvas/Cleaning/PanelInst/Go
wait 1.1
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D0/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D1/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D2/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D3/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D4/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D5/Aim strokes 4 steps 15
expect active /Canvas/Cleaning/PanelGrass
tap /Canvas/Cleaning/PanelGrass/Go
wait 1.1
expect store CleanProcess == 0
rub /Canvas/Cleaning/Tool over /Canvas/Cleaning/MudArea strokes 8 steps 30
expect store CleanProcess == 1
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

# Third visit: straight into the orchard, every tree where it stood.
cat > "$work/third.txt" <<SCRIPT
load Fruitsfarm
expect inactive /Canvas/Cleaning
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
