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

"$replay" --trace "$work/replayed.csv" "$run" 2>"$work/stderr" || fail "driftle-replay could not play $run"
"$game" --watch "$run" --trace "$work/watched.csv" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared"
xdotool windowfocus --sync "$id"
press 4
press space
paused=$(rows)
sleep 0.5
[ "$(rows)" -eq "$paused" ] || fail "passes ran while paused: $paused, then $(rows)"
press Right
press Right
eventually rows_are $((paused + 2)) || fail "two steps from pass $paused ran to $(rows)"
press space
# At 4x the rest is played in a quarter of its time: well within 20 seconds, where 1x takes 27.
total=$(($(wc -l <"$work/replayed.csv") - 1))
for _ in $(seq 100); do
  rows_are "$total" && break
  sleep 0.2
done
rows_are "$total" || fail "the run did not reach its end in 20 seconds at 4x: $(rows) of $total passes"
sleep 0.3
shot
[ -z "${WATCH_SHOT:-}" ] || cp "$work/shot.png" "$WATCH_SHOT"
press Escape
wait_for_exit "after Escape"
[ "$status" -eq 0 ] || fail "the watch ended with status $status"
cmp "$work/watched.csv" "$work/replayed.csv" ||
  fail "the watched trace differs from the replay's: $(diff "$work/watched.csv" "$work/replayed.csv" | head -5)"
echo "watch test: passed"
