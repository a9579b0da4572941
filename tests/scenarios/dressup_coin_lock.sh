#!/usr/bin/env bash
# Coins earned at the market buy the beach backdrop of the dress-up (a coin lock), with the buy
# button held down; a quick tap buys nothing. A reward video opens the night sky (a video lock).
# After a restart with the same store file both are still open and the beach can be chosen.
# $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/earn_and_buy.txt" <<'SCRIPT'
set store TotalProduct_3 int 1
load Market
wait 2.2
drag /Canvas/Trays/Tray3/#0 to /Canvas/Counter
wait 3
expect store TotalCoins_ == 20

load DressUp
expect store DressBackdrops == "00"
expect text /Canvas/TopPanel/CoinBar/Coins == "20"
tap /Canvas/CoinLocks/DressBackdrops-0-15
wait 1
expect active /Canvas/BuyPopup/Buy
expect inactive /Canvas/BuyPopup/OutofStock
expect text /Canvas/BuyPopup/Have/Value == "20"
expect text /Canvas/BuyPopup/Need/Value == "15"
# A quick tap on the buy button buys nothing.
tap /Canvas/BuyPopup/Buy
wait 0.5
expect store DressBackdrops == "00"
expect store TotalCoins_ == 20
# Held down for the whole fill, it buys.
press /Canvas/BuyPopup/Buy
wait 1.7
release
expect inactive /Canvas/BuyPopup
expect store DressBackdrops == "10"
expect store TotalCoins_ == 5
expect text /Canvas/TopPanel/CoinBar/Coins == "5"
# The snow costs 30: the popup shows the empty purse instead of the buy button.
tap /Canvas/CoinLocks/DressBackdrops-1-30
wait 1
expect active /Canvas/BuyPopup/OutofStock
expect inactive /Canvas/BuyPopup/Buy
tap /Canvas/BuyPopup/Close
expect inactive /Canvas/BuyPopup
# The night sky opens with a reward video, watched to its end after a held button.
tap /Canvas/VideoLocks/RewardBtn-0
expect active /Canvas/WatchPopupBackdrop
press /Canvas/WatchPopupBackdrop/Watch
wait 1.7
release
expect ad showing rewarded
ad finish
wait 0.1
expect store DressBackdropVideo == "1"
SCRIPT

cat >"$work/after_restart.txt" <<'SCRIPT'
load DressUp
expect store DressBackdrops == "10"
expect store TotalCoins_ == 5
expect inactive /Canvas/CoinLocks/DressBackdrops-0-15
expect active /Canvas/CoinLocks/DressBackdrops-1-30
expect inactive /Canvas/VideoLocks/RewardBtn-0
tap /Canvas/Backdrops/1
expect store DressBackdrop == 1
load Menu
load DressUp
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/earn_and_buy.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/after_restart.txt"
