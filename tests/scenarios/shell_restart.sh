#!/usr/bin/env bash
# Music switched off in one run of the game is still off in the next run with the same store file.
# $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/first.txt" <<'SCRIPT'
wait 1.2
tap /Canvas/PlayButton
frames 2
expect scene == Menu
tap /Canvas/TopPanel/SettingsButton
frames 2
tap /Canvas/SettingPanel/Board/Music
frames 2
expect store MUSICVOL == 0
SCRIPT

cat >"$work/second.txt" <<'SCRIPT'
expect store MUSICVOL == 0
wait 1.2
tap /Canvas/PlayButton
frames 2
expect scene == Menu
expect field /Canvas/SettingPanel SettingPanel.MusicOn == true
expect field /SoundPlayer/BGM AudioSource.volume == 0
tap /Canvas/TopPanel/SettingsButton
frames 2
tap /Canvas/SettingPanel/Board/Restart
frames 3
expect field /Canvas/SettingPanel SettingPanel.MusicOn == true
expect field /SoundPlayer/BGM AudioSource.volume == 0
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/first.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/second.txt"
