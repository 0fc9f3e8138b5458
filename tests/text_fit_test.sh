#!/usr/bin/env bash
# Every screen a whole game and a watched run show, drawn in every language the game speaks: a text
# wider than its box (cut off where it is drawn) fails, naming the language and the text.
# Usage: text_fit_test.sh DRIFTLE_REPLAY SOURCE_DIR
set -euo pipefail
replay=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# The main menu, a level with its strip, the pause menu, the banner of a level cleared, the level
# select and the settings screen (menus_by_mouse), and the end screen (whole_game's last passes).
for language in en fr de; do
  for script in whole_game mended/menus_by_mouse; do
    last=$(awk '$2 == "end" {print $1}' "$source/tests/replays/$script.txt")
    shots=()
    for ((pass = 1; pass < last; pass += 12)); do shots+=(--screenshot "$pass=$work/$pass.png"); done
    if ! "$replay" --language "$language" "${shots[@]}" "$source/tests/replays/$script.txt" 2>"$work/stderr" >/dev/null; then
      echo "FAIL: $script in $language did not run: $(cat "$work/stderr")"
      failed=1
    fi
    if grep -q 'wider than its box' "$work/stderr"; then
      echo "FAIL: $script in $language:"
      grep 'wider than its box' "$work/stderr"
      failed=1
    fi
  done
done
exit $failed
