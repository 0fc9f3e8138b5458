#!/usr/bin/env bash
# On a 1366x768 screen, the most common small one, the window opens scaled down to fit, centred,
# and shows the whole main menu.
set -euo pipefail
game=$1

test_name="small screen test"
xvfb_screen=1366x768x24
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

"$game" 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^Driftle ') || fail "no window appeared"
read -r x y w h < <(geometry)
[ "$((x + w))" -le 1366 ] && [ "$((y + h))" -le 768 ] || fail "the window ($w x $h at $x,$y) does not fit the screen"
[ "$h" -lt 875 ] || fail "the window was not scaled down ($w x $h)"
# The menu's Start button, red while selected, shows where the scaled picture puts it.
read -r sx sy < <(to_window "$w" "$h" 424 430)
wait_near "$sx" "$sy" D02828 || fail "the scaled main menu did not show its Start button at $sx,$sy"
echo "small screen test: passed"
