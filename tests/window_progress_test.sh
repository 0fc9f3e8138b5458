#!/usr/bin/env bash
# Progress is kept between games: level 1 played to its flag in a real window, the game closed and
# started again, and the level select shows the level cleared with its best time and watches its
# best run on V; the best run kept plays the level again in driftle-replay.
set -euo pipefail
game=$1
replay=$2
closer=$3

test_name="progress test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

profile=$work/profile
start_game() {
  "$game" --profile "$profile" --mute "$@" 2>>"$work/stderr" &
  pid=$!
  id=$(game_window --class '^driftle$') || fail "no window appeared"
  xdotool windowfocus --sync "$id"
  wait_for 424 430 D02828 || fail "the main menu did not show"
}
level_cleared() {
  awk -F, '$3 == 1 { found = 1 } END { exit !found }' "$work/run.csv"
}

# Level 1 as its recorded solution plays it, by hand, each move once the trace shows the character
# where the solution makes it: walk right to the block and hop it (W held until the character is
# over it), and at the foot of the cliff a fan aimed straight up lifts it there, to walk under the
# flag.
trace=$work/run.csv
start_game --trace "$trace"
enter_first_level 20 400
xdotool keydown d
wait_for_pass "the character against the block" '$5 >= 352 && $8 == 1'
xdotool keydown w
wait_for_pass "the character over the block" '$5 > 352'
xdotool keyup w
wait_for_pass "the character at the foot of the cliff" '$5 >= 544 && $8 == 1'
xdotool mousemove --window "$id" 544 703 click 1
wait_for_pass "a fan placed" '$12 == 1 && $13 == 1'
xdotool mousemove --window "$id" 544 503 click 1
eventually level_cleared || fail "level 1 was not cleared: $(tail -1 "$work/run.csv")"
xdotool keyup d
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ -s "$profile/profile.ini" ] || fail "no profile was written"
# The window plays the mended rules unless the settings say otherwise: the run is kept as theirs,
# and says so.
run=$(find "$profile/runs" -name 'level-1-mended.txt' | head -1)
[ -n "$run" ] || fail "no best run was kept: $(find "$profile")"
[ "$(head -1 "$run")" = "rules mended" ] || fail "the best run does not name its rules: $(head -1 "$run")"

# Started again, the level select has level 1 cleared: its row's best time is drawn in gold.
start_game
press l
wait_near 20 600 141C28 || fail "the level select did not open on L"
eventually has_colour 530 180 420 30 FFD700 || fail "the level select does not show level 1 cleared"
# The row of level N of the list is the one selected: drawn on its own colour.
row_selected() { is_pixel 55 $((158 + 34 * $1)) 2C4A78; }
# Level 2 is open now and level 3 is not: Enter on level 3 says so and stays. S moves down a row
# (each press once the list shows the one before) until level 3's is selected.
until row_selected 3; do see_change "S in the level select" "" press s; done
press Return
eventually has_colour 60 760 600 30 FF0000 || fail "a locked level was not refused"
# V on level 1 watches its best run in the window; Escape comes back to the list.
until row_selected 1; do see_change "W in the level select" "" press w; done
press v
wait_near 20 400 8A6E4B || fail "V did not show the best run of level 1"
press Escape
wait_near 20 600 141C28 || fail "leaving the best run did not come back to the level select"
press Escape
wait_for 424 430 D02828 || fail "Escape did not go back to the main menu"
"$closer" "$id"
wait_for_exit "after its window was closed"

# The best run plays level 1 again from a fresh game to its flag.
"$replay" --trace "$work/best.csv" "$run" 2>>"$work/stderr" || fail "driftle-replay could not play $run"
awk -F, 'NR > 1 && $3 == 1 { found = 1 } END { exit !found }' "$work/best.csv" ||
  fail "the best run does not clear level 1: $(tail -1 "$work/best.csv")"
echo "$test_name: passed"
