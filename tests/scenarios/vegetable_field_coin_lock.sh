#!/usr/bin/env bash
# Coins earned at the market buy the fourth spot of the vegetable field (a coin lock), with the buy
# button held down. Until then the dig button goes once the three open spots are dug; the bought
# spot brings it back. With the popup open the idle hint shows the buy button. After a restart
# with the same store file the spot is still bought and dug, and the fifth still locked; the
# orchard's third spot starts locked too. $1: the meadow executable.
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

load VegetableField
expect store VegFarms == "00"
expect text /Canvas/TopPanel/CoinBar/Coins == "20"
expect text /Canvas/Spots/VegFarms-0-20/Price == "20"
tap /Canvas/HoleObj
tap /Canvas/HoleObj
tap /Canvas/HoleObj
wait 0.5
expect inactive /Canvas/HoleObj
expect store SeedOn3 == 0
tap /Canvas/Spots/VegFarms-0-20
wait 1
expect active /Canvas/BuyPopup/Buy
expect text /Canvas/BuyPopup/Need/Value == "20"
wait 6.5
expect field /Canvas/IdleHint IdleHint.ShownFrom == /Canvas/BuyPopup/Buy
# A quick tap buys nothing; held down for the whole fill, it buys.
tap /Canvas/BuyPopup/Buy
wait 0.5
expect store VegFarms == "00"
press /Canvas/BuyPopup/Buy
wait 1.7
release
expect inactive /Canvas/BuyPopup
expect store VegFarms == "10"
expect store TotalCoins_ == 0
wait 0.2
expect active /Canvas/HoleObj
tap /Canvas/HoleObj
wait 0.5
expect store SeedOn3 == 1
expect inactive /Canvas/HoleObj
# The fifth spot costs 35: the empty purse instead of the buy button.
tap /Canvas/Spots/VegFarms-1-35
wait 1
expect active /Canvas/BuyPopup/OutofStock
expect inactive /Canvas/BuyPopup/Buy
SCRIPT

cat >"$work/after_restart.txt" <<'SCRIPT'
load VegetableField
expect store VegFarms == "10"
expect inactive /Canvas/Spots/VegFarms-0-20
expect active /Canvas/Spots/VegFarms-1-35
expect count /Canvas/Spots/S3 == 1
expect count /Canvas/Spots/S4 == 0
wait 0.2
expect inactive /Canvas/HoleObj
set store CleanProcess int 1
load Fruitsfarm
expect store FruitFarms == "0"
expect active /Canvas/FruitPlant/Spots/FruitFarms-0-40
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/earn_and_buy.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/after_restart.txt"
