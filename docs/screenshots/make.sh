#!/usr/bin/env bash
# Makes every picture in docs/ from committed runs, with driftle-replay on the headless backend:
# the same bytes on every machine with the same Debian packages, the fonts pinned by fonts.conf.
# Usage: docs/screenshots/make.sh DRIFTLE_REPLAY OUT_DIR (make screenshots: OUT_DIR is docs/).
set -euo pipefail
replay=$(realpath "$1")
out=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
[ -f "$font" ] || {
  echo "screenshots: $font is missing: the pictures are drawn with fonts-liberation2" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of this machine's: its fonts, fontconfig's cache and the game's own cache of the face
# each name matched, its profile and settings.
export FONTCONFIG_FILE=$here/fonts.conf
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
cd "$source_dir"
# The main menu, and level 1 with its fan aimed up the cliff, from the committed run of level 1.
"$replay" --assets assets --screenshot 3="$out/main_menu.png" --screenshot 190="$out/level.png" \
  tests/replays/level1.txt
# The editor on level 8 of the second pack, a copy of it, which the bar names.
cp assets/packs/more.txt assets/packs/more.names "$work/"
"$replay" --assets assets --edit "$work/more.txt" --level 8 --screenshot 2="$out/editor.png" \
  "$here/editor.txt"
