#!/usr/bin/env bash
# Without any display the game must say so on standard error and end with a non-zero status, never hang.
set -uo pipefail
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game" 2>"$err"
status=$?
if [ "$status" -eq 124 ]; then
  echo "no-display test: the game hung" >&2
  exit 1
fi
if [ "$status" -eq 0 ]; then
  echo "no-display test: the game ended with status 0" >&2
  exit 1
fi
grep -q "needs a graphical display" "$err" || { echo "no-display test: no clear message:" >&2; cat "$err" >&2; exit 1; }
echo "no-display test: passed (status $status)"
