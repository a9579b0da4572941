#!/usr/bin/env bash
# The live ad handler's test panel against the simulated ads SDK, over two runs of the game with
# one store file. The first run is the game's first start: no interstitial shows. In the second,
# an interstitial and a rewarded video are requested, shown, and closed or watched, and the
# handler logs every event. $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/first.txt" <<'SCRIPT'
expect store SetVolume == 1
expect store BGMVolume == 1
load AdsTest
wait 1.2
expect log "HandleInterstitialLoaded event received"
tap gui "Show Interstitial"
expect log "Interstitial is not shown in the game's first start"
expect ad showing none
SCRIPT

cat >"$work/again.txt" <<'SCRIPT'
load AdsTest
expect text /Canvas/RewardStatus == "Reward video status: "
expect gui "Show Interstitial"
expect gui "fps"
wait 1.2
expect log "HandleInterstitialLoaded event received"

# A banner at the bottom; a full-screen ad takes it down first.
tap gui "Request Banner"
wait 1.2
expect log "HandleAdLoaded event received"
expect ad banner shown
tap gui "Show Interstitial"
expect ad showing interstitial
expect ad banner none
expect log "HandleInterstitialOpened event received"
ad close
expect ad showing none
# A closed interstitial is replaced by a new one at once.
expect log "HandleInterstitialClosed event received"
wait 1.2
expect log "HandleInterstitialLoaded event received"

# Showing again before a load failed: only the notice.
ad fail interstitial 1 "No fill"
tap gui "Request Interstitial"
wait 1.2
expect log "HandleInterstitialFailedToLoad event received with message: No fill"
wait 1.2
expect log "HandleInterstitialLoaded event received"

# The rewarded video: the reward follows the whole video (5 s), then the child closes it.
tap gui "Show Rewarded Video"
expect ad showing rewarded
expect log "HandleRewardBasedVideoStarted event received"
wait 5.2
expect log "HandleRewardBasedVideoRewarded event received for 1 coins"
ad close
expect log "HandleRewardBasedVideoClosed event received"
# The live handler leaves the next request to its caller.
tap gui "Show Rewarded Video"
expect log "Reward based video ad is not ready yet"
tap gui "Request Rewarded Video"
wait 1.2
expect log "HandleRewardBasedVideoLoaded event received"
tap gui "Show Rewarded Video"
ad finish
expect log "HandleRewardBasedVideoRewarded event received for 1 coins"
expect ad showing none
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/first.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/again.txt"
