#!/usr/bin/env bash
# A recorded run (the whole game's) watched in the real window plays the replay's very passes: at 4x, paused (no pass
# runs), stepped (one pass a press of the right arrow) and played on to its end, the trace of
# driftle --watch is driftle-replay's byte for byte, and Escape then leaves with status 0.
set -euo pipefail
game=$1
replay=$2
run=$3

test_name="watch test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

rows() { tail -n +2 "$work/watched.csv" | grep -c . || true; }
rows_are() { [ "$(rows)" -eq "$1" ]; }
rows_past() { [ "$(rows)" -gt "$1" ]; }
# The watcher's line of keys offers a step while paused only, which makes it longer: its words
# (in the colour of the strip's keys) reach past where those of play end.
says_paused() { has_colour 530 846 110 22 9AA6B8; }

"$replay" --trace "$work/replayed.csv" "$run" 2>"$work/stderr" || fail "driftle-replay could not play $run"
"$game" --watch "$run" --trace "$work/watched.csv" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared"
xdotool windowfocus --sync "$id"
press 4
press space
eventually says_paused || fail "Space did not pause the run"
# Each press of the right arrow runs one pass, and none runs between them: the first step seen,
# no more than one has run since the pause.
paused=$(rows)
press Right
eventually rows_past "$paused" || fail "the right arrow did not step from pass $paused"
rows_are $((paused + 1)) || fail "passes ran while paused: $paused, then $(rows) after one step"
press Right
eventually rows_past $((paused + 1)) || fail "the right arrow did not step again from pass $((paused + 1))"
rows_are $((paused + 2)) || fail "two steps from pass $paused ran to $(rows)"
press space
# At 4x the rest is played in a quarter of its time: well within 20 seconds, where 1x takes 27.
total=$(($(wc -l <"$work/replayed.csv") - 1))
patience=20 eventually rows_are "$total" ||
  fail "the run did not reach its end in 20 seconds at 4x: $(rows) of $total passes"
# Its last picture, once drawn.
wait_still || fail "the picture at the end of the run did not hold still"
[ -z "${WATCH_SHOT:-}" ] || cp "$work/shot.png" "$WATCH_SHOT"
press Escape
wait_for_exit "after Escape"
[ "$status" -eq 0 ] || fail "the watch ended with status $status"
cmp "$work/watched.csv" "$work/replayed.csv" ||
  fail "the watched trace differs from the replay's: $(diff "$work/watched.csv" "$work/replayed.csv" | head -5)"
echo "watch test: passed"
