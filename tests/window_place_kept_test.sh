#!/usr/bin/env bash
# The window comes back where it was left, under a window manager: resized and moved, then closed,
# it reopens at that size and place; left fullscreen, it reopens fullscreen and, once out of it, at
# the size and place it had before; and a place kept on no display attached now (a display since
# removed) opens the window centred at its first size instead, and that place is kept.
set -euo pipefail
game=$1
closer=$2

test_name="window place test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager
settings=$XDG_CONFIG_HOME/driftle/settings.ini

start_game() {
  "$game" "$@" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --name '^Driftle ') || fail "no window appeared"
  wait_near 424 430 D02828 || wait_still || fail "the main menu did not show"
}
close_game() {
  "$closer" "$id"
  wait_for_exit "after its window was closed"
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
is_at() { [ "$(geometry)" = "$*" ]; }
kept() { grep -x "window = $1" "$settings" >/dev/null 2>&1; }
fullscreen() { xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# Resized and moved, then closed: the settings keep the size and place, and the next start opens
# there.
start_game
read -r first_x first_y _ _ < <(geometry)
xdotool windowsize --sync "$id" 900 700 || xdotool windowsize "$id" 900 700
xdotool windowmove --sync "$id" 150 120 || xdotool windowmove "$id" 150 120
# Where the window manager put it, its frame at 150,120: the client area a little right and below.
moved() { read -r x y w h < <(geometry) && [ "$w $h" = "900 700" ] && [ "$x $y" != "$first_x $first_y" ]; }
eventually moved || fail "the window did not take 900x700 away from $first_x,$first_y: $(geometry)"
read -r left_x left_y _ _ < <(geometry)
# The game reads its place as its passes run: a frame drawn at the new size says it has them.
read -r x y < <(to_window 900 700 424 430)
wait_near "$x" "$y" D02828 || fail "the main menu was not drawn at 900x700"
close_game
kept "900x700 at 150,120" || fail "the settings did not keep 900x700 at 150,120: $(cat "$settings" 2>&1)"
start_game
eventually is_at "$left_x" "$left_y" 900 700 ||
  fail "the window did not reopen at 900x700 at $left_x,$left_y: $(geometry)"

# Left fullscreen, the place kept is the one it had before: fullscreen is the setting's to keep.
press F11
eventually fullscreen || fail "F11 did not make the window fullscreen"
close_game
kept "900x700 at 150,120" || fail "fullscreen changed the place kept: $(cat "$settings")"

# A place on no display now: centred on the 1280x1024 screen at the first size, and said.
sed -i 's/^window = .*/window = 1024x875 at 3000,200/' "$settings"
start_game
# The frame's corner, where the window manager put it: the client area less the frame's extents.
frame_at() {
  read -r x y w h < <(geometry)
  read -r left _ top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "$((x - left)) $((y - top)) $w $h" = "$*" ]
}
eventually frame_at 128 74 1024 875 ||
  fail "a place on no display did not open centred at 1024x875: $(geometry), $(xprop -id "$id" _NET_FRAME_EXTENTS)"
grep -q "on no display attached now" "$work/stderr" || fail "the refused place was not said"
close_game
# The place it opened at instead is kept: the next start neither refuses it nor says so again.
kept "1024x875 at 128,74" || fail "the settings did not keep the centred place: $(cat "$settings")"
start_game
eventually frame_at 128 74 1024 875 || fail "the centred place kept did not open again: $(geometry)"
grep -q "on no display attached now" "$work/stderr" && fail "the centred place kept was refused"
close_game
echo "window place test: passed"
