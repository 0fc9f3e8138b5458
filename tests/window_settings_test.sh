#!/usr/bin/env bash
# The settings in a real window: O in the main menu opens them, Enter on walk right's row and then L
# binds L to it, and Escape saves the file. The next game reads it: L walks right, the recording
# writes D for it, and the recording replays to the very same trace.
set -euo pipefail
game=$1
replay=$2
closer=$3

test_name="settings test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
settings=$XDG_CONFIG_HOME/driftle/settings.ini

"$game" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show"
press o
wait_for 5 5 141C28 || fail "O did not open the settings"
# Walk right's row: below the eleven values and walk left. Each key once the screen shows the one
# before.
for row in $(seq 12); do see_change "Down to row $((row + 1)) of the settings" "" press Down; done
see_change "Enter on walk right" "" press Return
see_change "L for walk right" "" press l
press Escape
wait_for 424 430 D02828 || fail "Escape did not go back to the main menu"
[ -f "$settings" ] || fail "Escape saved no settings"
grep -qx 'walk right = L, D' "$settings" || fail "walk right is not L, D: $(cat "$settings")"
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# L held walks right in the first level: the trace shows it, and the recording has D let go once
# L is.
trace=$work/run.csv
"$game" --record "$work/run.txt" --trace "$trace" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared for the recorded run"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show for the recorded run"
press Return
wait_for_pass "the first level begun" '$2 == 1'
start=$(awk -F, 'NR > 1 && NF == 14 { x = $5 } END { print x }' "$trace")
xdotool keydown l
wait_for_pass "L walking right" "\$5 > $start + 50"
xdotool keyup l
let_go() { grep -q '^[0-9]* up D$' "$work/run.txt"; }
eventually let_go || fail "letting go of L was not recorded as D let go: $(cat "$work/run.txt")"
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the recorded game ended with status $status"
grep -q '^[0-9]* down D$' "$work/run.txt" || fail "L was not recorded as D: $(cat "$work/run.txt")"
grep -q ' L$' "$work/run.txt" && fail "the recording names L"
"$replay" --trace "$work/replayed.csv" "$work/run.txt" 2>>"$work/stderr" ||
  fail "driftle-replay could not play the recording"
cmp "$work/run.csv" "$work/replayed.csv" ||
  fail "the replay's trace differs from the recorded run's: $(diff "$work/run.csv" "$work/replayed.csv" | head -5)"
echo "settings test: passed"
