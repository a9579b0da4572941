#!/usr/bin/env bash
# The reminders switch of the settings panel, switched off in one run, is still off (and shown
# off) in the next run with the same store file; the first-run reminder is marked done in the
# first run and stays so.
# $1: the meadow executable.
set -euo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/first.txt" <<'SCRIPT'
frames 2
expect store FIRST_LAUNCHED_KEY == 1
wait 1.2
tap /Canvas/PlayButton
frames 2
expect scene == Menu
tap /Canvas/TopPanel/SettingsButton
frames 2
expect field /Canvas/SettingPanel/Board/Notifications Toggle.isOn == true
tap /Canvas/SettingPanel/Board/Notifications
frames 2
expect store Notification_Manager_Enabled == 0
expect field /Canvas/SettingPanel/Board/Notifications Toggle.isOn == false
SCRIPT

cat >"$work/second.txt" <<'SCRIPT'
expect store Notification_Manager_Enabled == 0
expect store FIRST_LAUNCHED_KEY == 1
wait 1.2
tap /Canvas/PlayButton
frames 2
tap /Canvas/TopPanel/SettingsButton
frames 2
expect field /Canvas/SettingPanel/Board/Notifications Toggle.isOn == false
expect field /Canvas/SettingPanel/Board/Notifications Image.sprite == notification_off
tap /Canvas/SettingPanel/Board/Notifications
frames 2
expect store Notification_Manager_Enabled == 1
SCRIPT

"$meadow" --headless --save "$work/progress.db" --script "$work/first.txt"
"$meadow" --headless --save "$work/progress.db" --script "$work/second.txt"
