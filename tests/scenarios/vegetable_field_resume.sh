#!/usr/bin/env bash
# Leaving the vegetable field mid-cycle and starting the program again with the same store: every
# patch is found where it stood. A pumpkin two needs on, a tomato whose second need was served
# half a second before leaving (it counts, but the picture and bar stay one step back), a bare
# patch asking for a seed. Then the last two spots are dug: the button goes on the press that
# digs the fifth spot, and a third start finds every spot dug and no button. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/progress.db"

cat > "$work/first.txt" <<'SCRIPT'
load VegetableField
tap /Canvas/HoleObj
tap /Canvas/HoleObj
tap /Canvas/HoleObj
wait 4.1
drag /Canvas/Panel/2 to /Canvas/Spots/S0
drag /Canvas/Panel/1 to /Canvas/Spots/S1
wait 6.1
drag /Canvas/Panel/4 to /Canvas/Spots/S0
drag /Canvas/Panel/5 to /Canvas/Spots/S0
drag /Canvas/Panel/6 to /Canvas/Spots/S0
expect store PopUpVal0 == 2
wait 2.1
expect store SeedSprss0 == 13
drag /Canvas/Panel/4 to /Canvas/Spots/S1
drag /Canvas/Panel/5 to /Canvas/Spots/S1
drag /Canvas/Panel/6 to /Canvas/Spots/S1
wait 0.5
expect store PopUpVal1 == 2
expect store SeedSprss1 == 6
expect store BarVal1 == 0.25
dump store STORE_FILE
SCRIPT
sed -i "s|STORE_FILE|$work/before.json|" "$work/first.txt"
"$meadow" --headless --save "$store" --script "$work/first.txt"

stored() { grep -E "\"$1\"" "$work/before.json" | sed -E 's/.*: *([0-9.]+).*/\1/'; }
need0="$(stored popupCount0_2)"
need1="$(stored popupCount1_2)"
[[ -n "$need0" && -n "$need1" ]] || { echo "no saved need order"; exit 1; }

cat > "$work/second.txt" <<SCRIPT
load VegetableField
expect inactive /Canvas/Arrow
expect active /Canvas/HoleObj
expect count /Canvas/Spots/S2 == 1
expect count /Canvas/Spots/S3 == 0
expect field /Canvas/Spots/S2/#0 Seed.PosCheckId == 2
expect field /Canvas/Spots/S0/#0 Seed.CurId == 2
expect field /Canvas/Spots/S1/#0 Seed.CurId == 1
expect field /Canvas/Spots/S0/#0/Seeds Image.sprite == veg/pumpkin_1
expect field /Canvas/Spots/S1/#0/Seeds Image.sprite == veg/tomato_0
wait 4.1
expect field /Canvas/Spots/S0/#0 Seed.OrderId == $need0
expect field /Canvas/Spots/S1/#0 Seed.OrderId == $need1
expect field /Canvas/Spots/S2/#0 Seed.OrderId == 0
expect active /Canvas/Spots/S1/#0/Popup
tap /Canvas/HoleObj
expect active /Canvas/HoleObj
tap /Canvas/HoleObj
expect inactive /Canvas/HoleObj
expect store SeedOn4 == 1
SCRIPT
"$meadow" --headless --save "$store" --script "$work/second.txt"

cat > "$work/third.txt" <<'SCRIPT'
load VegetableField
expect inactive /Canvas/HoleObj
expect inactive /Canvas/Arrow
expect count /Canvas/Spots/S4 == 1
SCRIPT
"$meadow" --headless --save "$store" --script "$work/third.txt"
echo "resume ok"
