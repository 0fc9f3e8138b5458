#!/usr/bin/env bash
# The game in a real window under Xvfb, checked as a player sees it: the window's title, size,
# class and icon, the main menu, Enter starting the first level, clicks placing and aiming a fan,
# Escape showing the pause menu, the close box ending the game with status 0, and --stats saying
# at the end how the passes and frames went.
set -euo pipefail
game=$1
closer=$2
version=$3  # the version the build is made with: the title is "Driftle VERSION"
title="Driftle $version"

test_name="window test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

"$game" --stats 2>"$work/stderr" &
pid=$!
id=$(game_window --name "^Driftle ${version//./\\.}\$") || fail "no window appeared"
[ "$(xdotool getwindowname "$id")" = "$title" ] || fail "wrong title"
info=$(xwininfo -id "$id")
grep -q 'Width: 1024$' <<<"$info" || fail "client area is not 1024 wide: $info"
grep -q 'Height: 875$' <<<"$info" || fail "client area is not 875 high: $info"
# The class names driftle.desktop, and the window carries the game's own 64-pixel icon.
xprop -id "$id" WM_CLASS | grep -q '"driftle", "driftle"$' || fail "wrong window class: $(xprop -id "$id" WM_CLASS)"
# The icon is set just after the window is made, so it may come a moment after the window shows.
has_icon() { xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (64 x 64)'; }
eventually has_icon || fail "the window has no 64x64 icon"
xdotool windowfocus --sync "$id"

wait_for 424 430 D02828 || fail "the main menu with Start selected did not show (got $(pixel 424 430))"
press Return
left_menu() { [ "$(pixel 424 430)" != D02828 ]; }
eventually left_menu || fail "Enter did not leave the main menu"
eventually has_colour 10 10 40 20 FFD700 || fail "no gold countdown in the first level"

# Open air of the first level (row 3, column 5 of maps.txt), away from the player, the countdown and
# the flag. A click there places an unaimed fan centred on the point, upright, so its hub (Fan.png's
# E0502A at its middle) shows on the point and its motor (5C6670, left of the hub in the image) left
# of it. A second click straight above aims it: the fan stays centred on the point, turned a quarter
# turn anticlockwise, so the motor lies below the hub.
fan_x=320
fan_y=192
hub=E0502A
xdotool mousemove --window "$id" "$fan_x" "$fan_y" click 1
wait_for "$fan_x" "$fan_y" "$hub" ||
  fail "a click did not place a fan centred at ($fan_x, $fan_y) (got $(pixel "$fan_x" "$fan_y"))"
[ "$(pixel $((fan_x - 26)) "$fan_y")" = 5C6670 ] ||
  fail "the unaimed fan is not upright (got $(pixel $((fan_x - 26)) "$fan_y") left of the hub)"
xdotool mousemove --window "$id" "$fan_x" $((fan_y - 100)) click 1
aimed() { [ "$(pixel "$fan_x" $((fan_y + 26)))" = 5C6670 ]; }
eventually aimed ||
  fail "the aimed fan is not turned to blow upwards (got $(pixel "$fan_x" $((fan_y + 26))) below the hub)"
[ "$(pixel "$fan_x" "$fan_y")" = "$hub" ] || fail "the aimed fan moved from where it was placed"
press Escape
wait_for 424 330 F0C030 || fail "Escape did not show the pause menu with Resume selected (got $(pixel 424 330))"

"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
stats='^driftle: [1-9][0-9]* passes in [0-9.]* s, [0-9.]* per second; [1-9][0-9]* frames drawn, [0-9]* skipped; '
stats+='pass interval ms: p50 [0-9.]*, p99 [0-9.]*, max [0-9.]*$'
grep -q "$stats" "$work/stderr" || fail "--stats said nothing of the passes at the end"
echo "window test: passed"
