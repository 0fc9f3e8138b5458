#!/usr/bin/env bash
# No tap is too short for the game: twelve Escape taps of 5 ms each, shorter than a pass, each pause
# or resume the first level in a real window. The trace shows the game state of every pass, the
# recording a press of Escape for each tap, and the recording replays to the very same trace.
set -euo pipefail
game=$1
replay=$2
closer=$3

test_name="tap test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

trace=$work/taps.csv
"$game" --record "$work/taps.txt" --trace "$trace" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show"
press Return
wait_for_pass "the first level begun" '$2 == 1'
taps=12
for tap in $(seq "$taps"); do
  state=$(awk -F, 'NR > 1 && NF == 14 { state = $2 } END { print state }' "$trace")
  # One xdotool for the three, so that starting it takes nothing from the 5 ms, and no delay of its
  # own after each key (12 ms unless told), which would make the tap longer than a pass.
  xdotool keydown --delay 0 Escape sleep 0.005 keyup --delay 0 Escape
  # The next tap once the game has taken this one: paused, or playing again.
  wait_for_pass "the game state change of tap $tap" "\$2 != $state"
done
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# The game state of each pass from the first in play (1) on, with each run of one state as one line:
# playing and paused (2) take turns, once for each tap.
turns=$(cut -d, -f2 "$work/taps.csv" | tail -n +2 | sed -n '/^1$/,$p' | uniq | grep -c .)
[ "$turns" -eq $((taps + 1)) ] ||
  fail "of $taps taps the game saw $((turns - 1)): states $(cut -d, -f2 "$work/taps.csv" | tail -n +2 | uniq | tr '\n' ' ')"
cut -d, -f2 "$work/taps.csv" | tail -n +2 | sed -n '/^1$/,$p' | uniq | grep -qvx '[12]' &&
  fail "the game went to a state other than playing and paused"
downs=$(grep -c '^[0-9]* down ESCAPE$' "$work/taps.txt" || true)
[ "$downs" -eq "$taps" ] || fail "the recording has $downs presses of Escape, not $taps: $(cat "$work/taps.txt")"
"$replay" --trace "$work/taps.replayed.csv" "$work/taps.txt" 2>>"$work/stderr" ||
  fail "driftle-replay could not play the recording"
cmp "$work/taps.csv" "$work/taps.replayed.csv" ||
  fail "the replay's trace differs from the recorded run's: $(diff "$work/taps.csv" "$work/taps.replayed.csv" | head -5)"
echo "tap test: passed"
