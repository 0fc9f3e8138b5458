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
# Walk right's row: below the eight values and walk left.
for _ in $(seq 9); do press Down; done
press Return
press l
press Escape
wait_for 424 430 D02828 || fail "Escape did not go back to the main menu"
[ -f "$settings" ] || fail "Escape saved no settings"
grep -qx 'walk right = L, D' "$settings" || fail "walk right is not L, D: $(cat "$settings")"
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

"$game" --record "$work/run.txt" --trace "$work/run.csv" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared for the recorded run"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show for the recorded run"
press Return
sleep 0.5
xdotool keydown l
sleep 0.6
xdotool keyup l
sleep 0.3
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
