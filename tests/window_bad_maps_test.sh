#!/usr/bin/env bash
# The game in a real window under Xvfb whose maps.txt is a directory: it must say so in a message
# box and on standard error, open no game window, and end with status 1 once the box is closed.
# Killed while the box is shown, it takes the box with it: nothing it started outlives it.
set -euo pipefail
game=$1
closer=$2

test_name="bad maps window test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

# The game finds its assets beside itself: a copy of it with assets whose maps.txt is a directory.
mkdir "$work/bin"
cp "$game" "$work/bin/driftle"
cp -r "$(dirname "$game")/assets" "$work/bin/assets"
rm "$work/bin/assets/maps.txt"
mkdir "$work/bin/assets/maps.txt"

# Starts the game and waits for its box into $box. The box has no window class for xdotool to go
# by: it is found by its title in the window tree.
start_with_box() {
  "$work/bin/driftle" 2>"$work/stderr" &
  pid=$!
  box=
  box_shown() {
    box=$(xwininfo -root -tree | awk '/ "driftle": /{print $1; exit}')
    [ -n "$box" ]
  }
  eventually box_shown || fail "no message box appeared"
}

start_with_box
if xdotool search --name '^Driftle ' >/dev/null 2>&1; then
  fail "a game window opened although there are no levels"
fi
"$closer" "$box"
wait_for_exit "after its message box was closed"
[ "$status" -eq 1 ] || fail "the game ended with status $status, not 1"
grep -q 'maps.txt is not a regular file' "$work/stderr" || fail "no message on standard error"

# Killed without warning while the box is shown (the box may be drawn by a process of its own).
start_with_box
children=$(ps -o pid= --ppid "$pid" | tr -d ' ')
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
ended() {  # PID: gone, or a zombie that only waits to be reaped
  [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}
for child in $children; do
  eventually ended "$child" || fail "process $child that the killed game started is still running: $(ps -o args= -p "$child")"
done
box_gone() { ! xwininfo -id "$box" >/dev/null 2>&1; }
eventually box_gone || fail "the message box stays on the screen after the game was killed"
echo "bad maps window test: passed"
