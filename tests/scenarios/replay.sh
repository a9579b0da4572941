#!/usr/bin/env bash
# Record and replay: sessions in the cow scene and the market are recorded, replayed headless to
# the same checksum in every frame, and a changed recording or a changed scene makes the check fail
# at the first frame that differs. $1 = the meadow binary.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; echo "0 passed, 1 failed"; exit 1; }

# The cow scene from an empty store: clear the yard and build the stable.
cat > "$work/cow.txt" <<'SCRIPT'
drag /Canvas/Step1/Rubbish/0 to /Canvas/Step1/DustBin
drag /Canvas/Step1/Rubbish/1 to /Canvas/Step1/DustBin
drag /Canvas/Step1/Rubbish/2 to /Canvas/Step1/DustBin
drag /Canvas/Step1/Rubbish/3 to /Canvas/Step1/DustBin
drag /Canvas/Step1/Rubbish/4 to /Canvas/Step1/DustBin
drag /Canvas/Step1/Rubbish/5 to /Canvas/Step1/DustBin
wait 2.1
rub /Canvas/Step1/Cleaner over /Canvas/Step1/CutArea strokes 8 steps 30
drag /Canvas/Step2/PanelHouse/0 to /Canvas/Step2/HousePlace
drag /Canvas/Step2/PanelWall/1 to /Canvas/Step2/wallObj
wait 2.2
expect store SetHouse == 1
SCRIPT
"$meadow" --headless --save "$work/cow.db" --scene Cow --record "$work/cow.rec" --script "$work/cow.txt" >/dev/null \
    || fail "the recorded cow session"
out=$("$meadow" --replay "$work/cow.rec" --check) || fail "cow replay: $(tail -1 <<<"$out")"
grep -q "frames match" <<<"$out" || fail "cow replay printed no verdict"

# The market with stock from an earlier session: the store at the start is part of the recording.
cat > "$work/stock.txt" <<'SCRIPT'
set store TotalProduct_0 int 1
set store TotalProduct_8 int 1
SCRIPT
"$meadow" --headless --save "$work/market.db" --script "$work/stock.txt" >/dev/null
cat > "$work/market.txt" <<'SCRIPT'
wait 2.2
drag /Canvas/Trays/Tray0/#0 to /Canvas/Counter
expect store TotalProduct_0 == 0
wait 3
SCRIPT
"$meadow" --headless --save "$work/market.db" --scene Market --seed 11 --record "$work/market.rec" \
    --script "$work/market.txt" >/dev/null || fail "the recorded market session"
grep -q '^store i TotalProduct_8 1$' "$work/market.rec" || fail "the store at the start is not recorded"
"$meadow" --replay "$work/market.rec" --check >/dev/null || fail "market replay"

# A changed time step in frame 40 of the cow session: the check names frame 40.
awk 'BEGIN{n=0} /^f /{n++; if (n==40) {$2="0.05"}} {print}' "$work/cow.rec" > "$work/cow40.rec"
status=0
out=$("$meadow" --replay "$work/cow40.rec" --check) || status=$?
[[ $status -eq 1 ]] || fail "a changed frame passed the check (status $status)"
grep -q "^replay: frame 40 differs" <<<"$out" || fail "the check did not name frame 40: $(tail -1 <<<"$out")"

# A changed scene (the dust bin moved): the check fails at the first frame.
cp -r "$(dirname "$0")/../../assets" "$work/assets"
sed -i 's/^            pos: \[770, -170\]$/            pos: [760, -170]/' "$work/assets/scenes/Cow.yaml"
grep -q 'pos: \[760, -170\]' "$work/assets/scenes/Cow.yaml" || fail "the test could not move the dust bin"
status=0
out=$("$meadow" --replay "$work/cow.rec" --check --assets "$work/assets") || status=$?
[[ $status -eq 1 ]] && grep -q "^replay: frame 1 differs" <<<"$out" || fail "a changed scene: $(tail -1 <<<"$out")"

# A file that is not a recording is refused with its line.
echo "hello" > "$work/bad.rec"
status=0
"$meadow" --replay "$work/bad.rec" 2> "$work/err" >/dev/null || status=$?
[[ $status -eq 2 ]] && grep -q "bad.rec:1:" "$work/err" || fail "a bad recording (status $status)"
echo "5 passed, 0 failed"
