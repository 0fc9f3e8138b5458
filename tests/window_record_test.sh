#!/usr/bin/env bash
# A run recorded in the real window replays pass for pass: the game plays with --record and
# --trace while xdotool walks, jumps, places and aims a fan and pauses, and driftle-replay of the
# recording writes the very same trace. A recording cut short by a killed game still replays to
# the pass it reached.
set -euo pipefail
game=$1
replay=$2
closer=$3

test_name="record test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

# Starts a recorded game writing $work/NAME.txt and $work/NAME.csv, and waits for its main menu.
start_recording() {
  trace=$work/$1.csv
  "$game" --record "$work/$1.txt" --trace "$trace" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --class '^driftle$') || fail "no window appeared"
  xdotool windowfocus --sync "$id"
  wait_for 424 430 D02828 || fail "the main menu did not show"
}
# The moves of a short run in the first level, each once the trace shows the one before: walk most
# of the way to the little block, jump (W held to the top of the jump), a fan placed and aimed, a
# pause and back.
play() {
  press Return
  wait_for_pass "the first level begun" '$2 == 1'
  xdotool keydown d
  wait_for_pass "the character walking right" '$5 >= 300'
  xdotool keydown w
  wait_for_pass "the top of a jump" '$8 == 0 && $7 >= 0'
  xdotool keyup w keyup d
  xdotool mousemove --window "$id" 320 192 click 1
  wait_for_pass "a fan placed" '$12 == 1 && $13 == 1'
  xdotool mousemove --window "$id" 320 92 click 1
  wait_for_pass "the fan aimed" '$12 == 1 && $13 == 0'
  press Escape
  wait_for_pass "the pause" '$2 == 2'
  press Escape
  wait_for_pass "play again after the pause" '$2 == 1'
}
# The recording replayed by driftle-replay: its trace in $work/NAME.replayed.csv.
replayed() {
  "$replay" --trace "$work/$1.replayed.csv" "$work/$1.txt" 2>>"$work/stderr" ||
    fail "driftle-replay could not play the recording $1.txt"
}

start_recording closed
play
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the recorded game ended with status $status"
for line in "down ENTER" "down D" "down W" "up W" "click 320 192" "click 320 92" "down ESCAPE"; do
  grep -q "^[0-9]* $line\$" "$work/closed.txt" || fail "the recording has no \"$line\": $(cat "$work/closed.txt")"
done
tail -1 "$work/closed.txt" | grep -q '^[0-9]* end$' || fail "the recording does not end with \"end\""
# The window plays the mended rules unless the settings say otherwise, and the recording says so.
[ "$(head -1 "$work/closed.txt")" = "rules mended" ] || fail "the recording does not start with its rules"
replayed closed
cmp "$work/closed.csv" "$work/closed.replayed.csv" ||
  fail "the replay's trace differs from the recorded run's: $(diff "$work/closed.csv" "$work/closed.replayed.csv" | head -5)"
# The fan was placed and aimed, and the game went through play and the pause menu (states 1 and 2).
cut -d, -f12 "$work/closed.csv" | grep -qx 1 || fail "no fan in the recorded run"
cut -d, -f2 "$work/closed.csv" | grep -qx 2 || fail "the run was never paused"

# Killed with no warning, the game leaves a recording good up to its last whole pass.
start_recording killed
play
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
grep -q "click 320 92" "$work/killed.txt" || fail "the killed game's recording lost what was played"
replayed killed
rows=$(($(wc -l <"$work/killed.replayed.csv")))
head -n "$rows" "$work/killed.csv" | cmp - "$work/killed.replayed.csv" ||
  fail "the killed recording does not replay the run it recorded"
echo "record test: passed"
