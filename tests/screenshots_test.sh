#!/usr/bin/env bash
# make screenshots leaves docs/ as committed: docs/screenshots/make.sh, run into a folder of its
# own, makes every picture in docs/ and every one the software centre's entry names, and each is
# the committed picture byte for byte; it makes no picture docs/ does not hold.
# Usage: screenshots_test.sh SOURCE_DIR DRIFTLE_REPLAY
set -euo pipefail
source_dir=$1
replay=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "screenshots test: $*" >&2
  exit 1
}

"$source_dir/docs/screenshots/make.sh" "$replay" "$work" || fail "make.sh failed"
metainfo=$source_dir/packaging/io.github.driftle.Driftle.metainfo.xml
mapfile -t named < <(sed -n 's:.*<image[^>]*>.*/docs/\([^/<]*\.png\)</image>.*:\1:p' "$metainfo")
[ ${#named[@]} -ge 1 ] || fail "the metainfo names no picture in docs/"
mapfile -t committed < <(cd "$source_dir/docs" && ls -- *.png)
for picture in "${committed[@]}" "${named[@]}"; do
  [ -f "$work/$picture" ] || fail "make.sh does not make docs/$picture"
  cmp -s "$work/$picture" "$source_dir/docs/$picture" ||
    fail "docs/$picture is not what make screenshots makes: run make screenshots and commit it"
done
for made in "$work"/*.png; do
  [ -f "$source_dir/docs/$(basename "$made")" ] || fail "make.sh makes $(basename "$made"), which docs/ does not hold"
done
echo "screenshots test: ${#committed[@]} pictures in docs/ are what make screenshots makes"
