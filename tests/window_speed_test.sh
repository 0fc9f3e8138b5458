#!/usr/bin/env bash
# A slower game in a real window. At --speed 50 the window runs 30 passes a second, timed by this
# test as the trace's rows arrive and by the game's own --stats, and the countdown counts the game's
# seconds, 60 passes each, not the wall's. A run recorded at 50 % replays with driftle-replay (which
# knows no speed) to the very trace the window wrote.
set -euo pipefail
game=$1
replay=$2
closer=$3

test_name="speed test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

# The last whole pass of the trace: its number and its countdown.
last_pass() { awk -F, 'NR > 1 && NF == 14 { pass = $1; countdown = $10 } END { print pass, countdown }' "$trace"; }
# Whether a rate (a decimal number) lies within a tenth of 30.
near_thirty() { awk -v rate="$1" 'BEGIN { exit !(rate >= 27 && rate <= 33) }'; }

# The game's speed: 180 passes of play timed from the pass the level began in to the one 180 on.
trace=$work/slow.csv
"$game" --speed 50 --stats --trace "$trace" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show"
press Return
wait_for_pass "the first level begun" '$2 == 1'
read -r begun countdown_begun < <(last_pass)
started=$EPOCHREALTIME
wait_for_pass "180 passes of play" "\$1 >= $begun + 180"
ended=$EPOCHREALTIME
read -r reached countdown_reached < <(last_pass)
rate=$(awk -v p="$((reached - begun))" -v a="$started" -v b="$ended" 'BEGIN { printf "%.2f", p / (b - a) }')
near_thirty "$rate" || fail "--speed 50 ran $rate passes a second, not 30"
# Three seconds of the game (six of the wall): the countdown reads three less, give or take the
# second it was inside as the level began.
fallen=$((countdown_begun - countdown_reached))
((fallen >= 2 && fallen <= 4)) ||
  fail "the countdown fell $fallen seconds in $((reached - begun)) passes at half speed, not 3"
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the slow game ended with status $status"
stats=$(grep -oE '[0-9.]+ per second' "$work/stderr" | cut -d' ' -f1) || fail "--stats said nothing"
near_thirty "$stats" || fail "--stats says $stats passes a second at --speed 50, not 30"

# A run recorded at half speed: a walk, a jump, a fan placed and aimed, a pause; the replay of its
# recording writes the same trace, byte for byte.
trace=$work/recorded.csv
"$game" --speed 50 --record "$work/recorded.txt" --trace "$trace" 2>"$work/stderr" &
pid=$!
id=$(game_window --class '^driftle$') || fail "no window appeared for the recorded run"
xdotool windowfocus --sync "$id"
wait_for 424 430 D02828 || fail "the main menu did not show for the recorded run"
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
"$closer" "$id"
wait_for_exit "after the recorded run's window was closed"
[ "$status" -eq 0 ] || fail "the recorded game ended with status $status"
"$replay" --trace "$work/replayed.csv" "$work/recorded.txt" 2>>"$work/stderr" ||
  fail "driftle-replay could not play the recording made at half speed"
cmp "$work/recorded.csv" "$work/replayed.csv" ||
  fail "the half-speed run replays to another trace: $(diff "$work/recorded.csv" "$work/replayed.csv" | head -5)"
echo "speed test: passed ($rate passes a second timed by the test, $stats by --stats; countdown fell $fallen)"
