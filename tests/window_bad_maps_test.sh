#!/usr/bin/env bash
# The game in a real window under Xvfb whose maps.txt is a directory: it must say so in a message
# box and on standard error, open no game window, and end with status 1 once the box is closed.
set -euo pipefail
game=$1
closer=$2

test_name="bad maps window test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"

# The game finds its assets beside itself: a copy of it with assets whose maps.txt is a directory.
mkdir "$work/bin"
cp "$game" "$work/bin/driftle"
cp -r "$(dirname "$game")/assets" "$work/bin/assets"
rm "$work/bin/assets/maps.txt"
mkdir "$work/bin/assets/maps.txt"

"$work/bin/driftle" 2>"$work/stderr" &
pid=$!
# The box has no window class for xdotool to go by: it is found by its title in the window tree.
box=
for _ in $(seq 150); do
  box=$(xwininfo -root -tree | awk '/ "driftle": /{print $1; exit}')
  [ -n "$box" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$box" ] || fail "no message box appeared"
if xdotool search --name '^Driftle ' >/dev/null 2>&1; then
  fail "a game window opened although there are no levels"
fi
"$closer" "$box"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
wait_for_exit "after its message box was closed"
[ "$status" -eq 1 ] || fail "the game ended with status $status, not 1"
grep -q 'maps.txt is not a regular file' "$work/stderr" || fail "no message on standard error"
echo "bad maps window test: passed"
