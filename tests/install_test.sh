#!/usr/bin/env bash
# Installs the build into a staging folder (as `make install DESTDIR=...` does), checks the tree
# that the menu entry expects, and starts the installed game headless from there, without any
# hint of where the sources are.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /opt/meadow-test >/dev/null
root="$stage/opt/meadow-test"
for f in bin/meadow share/applications/meadow.desktop share/icons/hicolor/scalable/apps/meadow.svg \
         share/meadow/assets/scenes/build.yaml share/meadow/assets/prefabs/TopPanel.yaml; do
    [[ -e "$root/$f" ]] || { echo "missing after install: $f"; exit 1; }
done
grep -qx 'Exec=meadow' "$root/share/applications/meadow.desktop"
grep -qx 'Icon=meadow' "$root/share/applications/meadow.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$root/share/applications/meadow.desktop"; fi
# Move the installed tree, as a package manager's prefix would differ from the build's.
mv "$root" "$stage/moved"
cd "$stage"
env -u MEADOW_ASSETS "$stage/moved/bin/meadow" --headless --save :memory: --scene Home --frames 5 --dump-tree \
    > "$stage/tree.json"
grep -q '"Canvas"' "$stage/tree.json" || { echo "installed game did not load Home"; exit 1; }
# It reads the installed assets, not the sources': a scene taken out of the installed catalogue
# is unknown to it.
sed -i '/- Demo$/d' "$stage/moved/share/meadow/assets/scenes/build.yaml"
status=0
env -u MEADOW_ASSETS "$stage/moved/bin/meadow" --headless --save :memory: --scene Demo --frames 1 \
    >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || { echo "installed game did not read its own assets (status $status)"; exit 1; }
echo "1 passed, 0 failed"
