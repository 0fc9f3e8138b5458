#!/usr/bin/env bash
# Installed under a prefix, the programs find their assets in share/driftle by themselves, and the
# desktop's files (menu entry, icons, metainfo, manual page, licence) lie where desktops look.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/share/driftle/maps.txt" ] || { echo "install test: no maps.txt installed" >&2; exit 1; }
[ -f "$prefix/share/driftle/PauseMenu/Resume_Selected.png" ] || { echo "install test: no pause menu images" >&2; exit 1; }
[ -z "$(find "$prefix/share/driftle" -name '*.md')" ] || { echo "install test: the assets' developer notes are installed" >&2; exit 1; }
[ -f "$prefix/share/driftle/sounds/music_menu.ogg" ] || { echo "install test: the sounds are not installed" >&2; exit 1; }
[ -f "$prefix/share/driftle/packs/more.txt" ] || { echo "install test: the second pack is not installed" >&2; exit 1; }
for file in share/icons/hicolor/64x64/apps/driftle.png share/icons/hicolor/256x256/apps/driftle.png \
  share/applications/driftle.desktop share/metainfo/io.github.driftle.Driftle.metainfo.xml \
  share/man/man6/driftle.6 share/doc/driftle/copyright; do
  [ -f "$prefix/$file" ] || { echo "install test: no $file installed" >&2; exit 1; }
done
# The window's icon comes from the game's own assets, so it has to be among them too.
[ -f "$prefix/share/driftle/icons/hicolor/64x64/apps/driftle.png" ] || { echo "install test: no window icon" >&2; exit 1; }
printf '5 end\n' >"$prefix/script.txt"
"$prefix/bin/driftle-replay" --trace "$prefix/trace.csv" "$prefix/script.txt"
[ "$(wc -l <"$prefix/trace.csv")" -eq 7 ] || { echo "install test: expected six passes" >&2; exit 1; }
echo "install test: passed"
