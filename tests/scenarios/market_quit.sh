#!/usr/bin/env bash
# Quitting the game in the middle of an order still pays for the items already delivered: their
# stock is gone, so their coins must not be lost. $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/half.txt" <<'SCRIPT'
set store TotalProduct_0 int 1
set store TotalProduct_8 int 1
load Market
wait 2.2
expect field /Game Shop.TotalOption == 2
drag /Canvas/Trays/Tray0/#0 to /Canvas/Counter
expect store TotalProduct_0 == 0
expect store TotalCoins_ == 0
SCRIPT

cat >"$work/after.txt" <<'SCRIPT'
expect store TotalCoins_ == 5
expect store TotalProduct_0 == 0
expect store TotalProduct_8 == 1
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/half.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/after.txt"
