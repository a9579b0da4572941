#!/usr/bin/env bash
# Coins earned at the market are still in the wallet after the program restarts with the same
# store file, and the sold milk is gone from the stock. $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/sell.txt" <<'SCRIPT'
set store TotalProduct_0 int 1
load Market
wait 2.2
expect field /Game Shop.TotalOption == 1
drag /Canvas/Trays/Tray0/#0 to /Canvas/Counter
wait 3
expect store TotalCoins_ == 5
expect text /Canvas/TopPanel/CoinBar/Coins == "5"
SCRIPT

cat >"$work/again.txt" <<'SCRIPT'
expect store TotalCoins_ == 5
expect store TotalProduct_0 == 0
load Menu
expect text /Canvas/TopPanel/CoinBar/Coins == "5"
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/sell.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/again.txt"
