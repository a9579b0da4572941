#!/usr/bin/env bash
# Leaving the sheep scene in the middle of things and starting the program again with the same
# store: the pen's clean-up starts over until it was once finished, a sheep left in the middle of
# a need asks for it again in its saved order, and a grooming left half done is lost while the
# pen keeps its sheep. Runs of the game share one store file. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

# 1: the rubbish is binned and the vacuum is half way when the child leaves.
cat > "$work/1.txt" <<'SCRIPT'
load SheepFarm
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
drag /Canvas/Cleaning/Rubbish/10 to /Canvas/Cleaning/Dustbin
wait 1.1
tap /Canvas/Cleaning/PanelInst/Go
wait 1.1
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D0/Aim strokes 4 steps 15
expect field /Canvas/Cleaning DustClean.counterVal == 1
SCRIPT

# 2: the clean-up starts again from the rubbish; this time it is finished. Then the pen is
# built, the first need served, and the child leaves one second into the second.
cat > "$work/2.txt" <<'SCRIPT'
load SheepFarm
expect store CleanSheepProcess == 0
expect active /Canvas/Cleaning
expect text /Canvas/Cleaning/Counter/Count == "0/11"
expect active /Canvas/Cleaning/Rubbish/0
expect inactive /Canvas/Cleaning/BroomStick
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
drag /Canvas/Cleaning/Rubbish/10 to /Canvas/Cleaning/Dustbin
wait 1.1
tap /Canvas/Cleaning/PanelInst/Go
wait 1.1
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D0/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D1/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D2/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D3/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D4/Aim strokes 4 steps 15
rub /Canvas/Cleaning/BroomStick/Vacum over /Canvas/Cleaning/DustPatches/D5/Aim strokes 4 steps 15
tap /Canvas/Cleaning/PanelGrass/Go
wait 1.1
rub /Canvas/Cleaning/Tool over /Canvas/Cleaning/MudArea strokes 8 steps 30
expect store CleanSheepProcess == 1
drag /Canvas/SheepGameobj/Step2/PanelHouse/0 to /Canvas/SheepGameobj/Step2/HousePlace
drag /Canvas/SheepGameobj/Step2/PanelWall/1 to /Canvas/SheepGameobj/Step2/wallObj
wait 2.2
drag /Canvas/SheepGameobj/Step2/PropsPanel/0 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/1 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/2 to /Canvas/SheepGameobj/Step2/Animals/#0/PoopObj
drag /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel to /Canvas/SheepGameobj/Step2/HousePlace
wait 5.6
expect field /Canvas/SheepGameobj/Step2/Animals/#0 SheepFarm.CurrProcessVal == 1
dump store STORE_BEFORE
drag /Canvas/SheepGameobj/Step2/PropsPanel/0 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/1 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/2 to /Canvas/SheepGameobj/Step2/Animals/#0/PoopObj
drag /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel to /Canvas/SheepGameobj/Step2/HousePlace
wait 1
SCRIPT

# 3: straight to the pen, the same need again in the same order; the sheep is finished and
# groomed as far as the dryer when the child leaves.
cat > "$work/3.txt" <<'SCRIPT'
load SheepFarm
expect inactive /Canvas/Cleaning
expect active /Canvas/SheepGameobj/Step2
expect active /Canvas/SheepGameobj/Step2/DummyHouse
dump store STORE_AFTER
wait 2.2
expect field /Canvas/SheepGameobj/Step2/Animals/#0 SheepFarm.CurrProcessVal == 1
expect active /Canvas/SheepGameobj/Step2/Animals/#0/Popups
drag /Canvas/SheepGameobj/Step2/PropsPanel/0 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/1 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/2 to /Canvas/SheepGameobj/Step2/Animals/#0/PoopObj
drag /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel to /Canvas/SheepGameobj/Step2/HousePlace
wait 5.6
drag /Canvas/SheepGameobj/Step2/PropsPanel/0 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/1 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/2 to /Canvas/SheepGameobj/Step2/Animals/#0/PoopObj
drag /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel to /Canvas/SheepGameobj/Step2/HousePlace
wait 5.6
drag /Canvas/SheepGameobj/Step2/PropsPanel/0 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/1 to /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
drag /Canvas/SheepGameobj/Step2/PropsPanel/2 to /Canvas/SheepGameobj/Step2/Animals/#0/PoopObj
drag /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel to /Canvas/SheepGameobj/Step2/HousePlace
wait 5.6
expect field /Canvas/SheepGameobj/Step2/Animals/#0 SheepFarm.CurrProcessVal == 4
set store SheepFinalclean int 1
tap /Canvas/SheepGameobj/Step2/Animals/#0/SheepModel/SheepObj
frames 2
expect active /Canvas/SheepGameobj/Step3
drag /Canvas/SheepGameobj/Step3/Tools/0 to /Canvas/SheepGameobj/Step3/Aims/Shower steps 20
wait 4.3
expect field /Canvas/SheepGameobj/Step3 SheepFinal.cnt == 1
drag /Canvas/SheepGameobj/Step3/Tools/1 to /Canvas/SheepGameobj/Step3/Aims/Dryer steps 20
wait 1
SCRIPT

# 4: the grooming is lost: back in the pen, the sheep starts over, no wool in the stock.
cat > "$work/4.txt" <<'SCRIPT'
load SheepFarm
expect active /Canvas/SheepGameobj/Step2
expect inactive /Canvas/SheepGameobj/Step3
expect store TotalProduct_5 == 0
expect store PenSheepCount == 0
expect store PenSheepCurrProcess0 == 0
wait 2.2
expect count /Canvas/SheepGameobj/Step2/Animals == 1
expect field /Canvas/SheepGameobj/Step2/Animals/#0 SheepFarm.CurrProcessVal == 0
expect active /Canvas/SheepGameobj/Step2/Animals/#0/Popups
SCRIPT
sed -i "s|STORE_BEFORE|$work/before.json|; s|STORE_AFTER|$work/after.json|" "$work/2.txt" "$work/3.txt"

for run in 1 2 3 4; do "$meadow" --headless --save "$store" --script "$work/$run.txt"; done

order() { grep -E '"PenSheepOrder0Sheepval_0[0-3]"' "$1" | tr -d ' ,'; }
[[ -n "$(order "$work/before.json")" ]] || { echo "no saved order"; exit 1; }
if [[ "$(order "$work/before.json")" != "$(order "$work/after.json")" ]]; then
    echo "the sheep's order of needs changed across the restart"
    diff <(order "$work/before.json") <(order "$work/after.json")
    exit 1
fi
echo "resume ok"
