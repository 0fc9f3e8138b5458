#!/usr/bin/env bash
# Installed under a prefix, the programs lie in games/, where Debian has games, and find their assets
# in share/driftle by themselves; the desktop's files (menu entry, icons, metainfo, manual pages,
# licences, changelog) lie where desktops and Debian look, the icons there only.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/share/driftle/maps.txt" ] || fail "no maps.txt installed"
[ -f "$prefix/share/driftle/PauseMenu/Resume_Selected.png" ] || fail "no pause menu images"
[ -z "$(find "$prefix/share/driftle" -name '*.md')" ] || fail "the assets' developer notes are installed"
[ -f "$prefix/share/driftle/sounds/music_menu.ogg" ] || fail "the sounds are not installed"
[ -f "$prefix/share/driftle/packs/more.txt" ] || fail "the second pack is not installed"
for file in gales.txt gales.names; do
  [ -f "$prefix/share/driftle/packs/$file" ] || fail "the third pack's $file is not installed"
done
for file in games/driftle games/driftle-replay share/icons/hicolor/64x64/apps/driftle.png \
  share/icons/hicolor/256x256/apps/driftle.png share/applications/driftle.desktop \
  share/metainfo/io.github.driftle.Driftle.metainfo.xml share/man/man6/driftle.6.gz \
  share/man/man6/driftle-replay.6.gz share/doc/driftle/copyright share/doc/driftle/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "no $file installed"
done
[ ! -e "$prefix/bin" ] || fail "something is installed in bin/: $(ls "$prefix/bin")"
# The window's icon is the hicolor theme's (see window_installed_test.sh): no second copy.
[ ! -e "$prefix/share/driftle/icons" ] || fail "the icons are installed among the assets too"
# The pages and the changelog are the text they are made from, compressed without a name or a time.
for pair in man/man6/driftle.6.gz:driftle.6 man/man6/driftle-replay.6.gz:driftle-replay.6 \
  doc/driftle/changelog.gz:changelog; do
  installed=$prefix/share/${pair%%:*}
  cmp -s <(gzip -dc "$installed") "$(dirname "$0")/../packaging/${pair##*:}" || fail "${pair%%:*} is not packaging/${pair##*:}"
  [ "$(od -An -tu1 -j3 -N5 "$installed" | tr -s ' ')" = " 0 0 0 0 0" ] || fail "${pair%%:*} keeps a name or a time"
done
printf '5 end\n' >"$prefix/script.txt"
"$prefix/games/driftle-replay" --trace "$prefix/trace.csv" "$prefix/script.txt"
[ "$(wc -l <"$prefix/trace.csv")" -eq 7 ] || fail "expected six passes"
"$prefix/games/driftle" --check "$prefix/share/driftle/packs/more.txt" >/dev/null || fail "the installed second pack is not sound"
"$prefix/games/driftle" --check "$prefix/share/driftle/packs/gales.txt" >/dev/null || fail "the installed third pack is not sound"
echo "install test: passed"
