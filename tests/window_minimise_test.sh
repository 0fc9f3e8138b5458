#!/usr/bin/env bash
# Minimised under a window manager, the game keeps running: restored, it is drawn again, in the
# main menu as it was, and in a level at the pause menu, since losing the front pauses play; and
# minimised, it still answers its close box and ends with status 0.
set -euo pipefail
game=$1
closer=$2

test_name="minimise test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager

"$game" 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^Driftle ') || fail "no window appeared"
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
wm_state() { xprop -id "$id" WM_STATE | awk '/window state:/{print $3}'; }
is_state() { [ "$(wm_state)" = "$1" ]; }
minimise() {
  xdotool windowminimize --sync "$id" || fail "xdotool could not minimise the window"
  eventually is_state Iconic || fail "the window was not minimised (state $(wm_state))"
}

wait_near 424 430 D02828 || fail "the main menu did not show"
alive() { xwininfo -id "$id" >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; }
# Where the game is as it is minimised, and what must be drawn once it is restored there.
for case in "main menu:424 430 D02828:the main menu with Start selected" \
  "first level:424 330 F0C030:the pause menu with Resume selected"; do
  IFS=: read -r where spot expected <<<"$case"
  read -r x y colour <<<"$spot"
  if [ "$where" = "first level" ]; then
    enter_first_level 20 400
  fi
  minimise
  alive || fail "the game ended when it was minimised in the $where"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowmap --sync "$id" ||
    fail "the window minimised in the $where could not be restored"
  if ! eventually is_state Normal; then
    alive || fail "the game ended when it was minimised in the $where"
    fail "the window was not restored (state $(wm_state))"
  fi
  alive || fail "the game ended when it was restored in the $where"
  wait_near "$x" "$y" "$colour" ||
    fail "restored in the $where, the window does not show $expected ($colour at $x,$y)"
done

minimise
"$closer" "$id"
wait_for_exit "when asked to close while minimised"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "minimise test: passed"
