#!/usr/bin/env bash
# Fullscreen under a window manager on a 1600x1000 screen: F11 and Alt+Enter each take the window to
# the whole screen and back to its former size, Alt+Enter without acting as Enter in the main menu;
# driftle --fullscreen starts there; and fullscreen shows the picture between black bars, where a
# click still places a fan on the game pixel drawn under it.
set -euo pipefail
game=$1

test_name="fullscreen test"
xvfb_screen=1600x1000x24
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager

start_game() {
  "$game" "$@" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --name '^Driftle ') || fail "no window appeared"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
}
state() { xprop -id "$id" _NET_WM_STATE; }
is_fullscreen() { [ "$(geometry)" = "0 0 1600 1000" ] && state | grep -q _NET_WM_STATE_FULLSCREEN; }
has_size() {  # WIDTH HEIGHT, and not fullscreen
  read -r _ _ w h < <(geometry)
  [ "$w $h" = "$1 $2" ] && ! state | grep -q _NET_WM_STATE_FULLSCREEN
}
# Fullscreen shows the main menu, Start still selected, between a black bar on either side: under
# Xvfb the game draws in software, which shows the picture at the largest factor that fits, whole or
# not (here 1.14 times its size, the screen's height, 215 pixels each side).
check_fullscreen_menu() {  # how fullscreen was reached
  eventually is_fullscreen || fail "$1 did not make the window fullscreen: $(geometry), $(state)"
  read -r sx sy < <(to_window 1600 1000 424 430)
  wait_near "$sx" "$sy" D02828 || fail "after $1 the main menu with Start selected is not shown at $sx,$sy"
  near 100 500 000000 && near 1500 500 000000 || fail "after $1 there are no black bars beside the picture"
  near 5 5 000000 && near 1594 994 000000 || fail "after $1 the bars do not reach the screen's corners"
}

# In a window of its own size, each of the two keys turns fullscreen on and off.
start_game
wait_near 424 430 D02828 || fail "the main menu did not show"
read -r _ _ width height < <(geometry)
for keys in "F11" "alt Return"; do
  # shellcheck disable=SC2086  # the keys are held together
  press $keys
  check_fullscreen_menu "$keys"
  # shellcheck disable=SC2086
  press $keys
  eventually has_size "$width" "$height" ||
    fail "$keys again did not bring back the ${width}x$height window: $(geometry), $(state)"
  wait_near 424 430 D02828 || fail "after leaving fullscreen with $keys the main menu is not shown"
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Started fullscreen, the game plays there: Enter starts the first level, drawn to the letterbox,
# and a click over open air (game pixel 320,192) places a fan centred there, its hub on the point.
start_game --fullscreen
check_fullscreen_menu "driftle --fullscreen"
read -r wx wy < <(to_window 1600 1000 20 400)
enter_first_level "$wx" "$wy"
read -r cx cy < <(to_window 1600 1000 320 192)
xdotool mousemove --window "$id" "$cx" "$cy" click 1
wait_near "$cx" "$cy" E0502A || fail "a click at $cx,$cy in fullscreen placed no fan at game pixel 320,192"
press F11
eventually has_size 1024 875 || fail "F11 did not leave the fullscreen the game started in: $(geometry), $(state)"
echo "fullscreen test: passed"
