#!/usr/bin/env bash
# The renderer the game takes by itself for a big screen, as --stats tells it at the end: fullscreen
# on a 3840x2160 screen under Xvfb, whose OpenGL is a software one, the first level is played with
# the software renderer, which --stats names with why: the machine has no graphics device, or (where
# it has one) the display's OpenGL is a software GL. The level's frames are drawn, not skipped
# wholesale. --renderer accelerated keeps the software GL, as asked, and says so.
set -euo pipefail
game=$1
closer=$2

test_name="renderer chosen test"
xvfb_screen=3840x2160x24
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager

if ls /dev/dri/card* /dev/dri/renderD* /dev/nvidia0 >/dev/null 2>&1; then
  why='the accelerated one is a software GL, (llvmpipe|softpipe|swrast|.*Software Rasterizer).*'
else
  why='no graphics device for the accelerated one to run on'
fi

start_fullscreen() {  # OPTIONS...
  "$game" --fullscreen --stats "$@" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --name '^Driftle ') || fail "no window appeared with $*"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  fills_screen() { [ "$(geometry)" = "0 0 3840 2160" ]; }
  eventually fills_screen || fail "$* did not fill the screen: $(geometry)"
}
end_game() {
  "$closer" "$id"
  wait_for_exit "after its window was closed"
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# The software renderer shows the picture at the largest factor that fits, by nearest pixels: 2.47
# times its size, the screen's height.
scale_mode=smooth
trace=$work/run.csv
start_fullscreen --trace "$trace"
read -r x y < <(to_window 3840 2160 424 430)
wait_near "$x" "$y" D02828 || fail "the main menu with Start selected did not show at $x,$y"
read -r x y < <(to_window 3840 2160 20 400)
enter_first_level "$x" "$y"
# Two seconds of the level, walking right.
xdotool keydown d
played() { [ "$(awk -F, 'NR > 1 && $2 == 1' "$trace" | wc -l)" -ge 120 ]; }
eventually played || fail "the level was not played for two seconds: $(tail -1 "$trace")"
xdotool keyup d
end_game
grep -Eq "^driftle: renderer: software \($why\)\$" "$work/stderr" ||
  fail "--stats did not say the software renderer was taken, and why"
read -r drawn skipped < <(sed -nE 's/^driftle: .* ([0-9]+) frames drawn, ([0-9]+) skipped; .*/\1 \2/p' "$work/stderr")
[ "${drawn:-0}" -ge 60 ] || fail "the level's frames were not drawn"
[ "$skipped" -lt "$drawn" ] || fail "the frames were skipped wholesale"

# Asked for, the accelerated renderer is kept, software GL and all; it stretches the picture smoothly.
scale_mode=smooth
start_fullscreen --renderer accelerated
read -r x y < <(to_window 3840 2160 424 430)
wait_near "$x" "$y" D02828 || fail "the main menu with Start selected did not show at $x,$y"
end_game
grep -Eq '^driftle: renderer: accelerated, opengl: .* \(asked for\)$' "$work/stderr" ||
  fail "--stats did not say the accelerated renderer asked for was kept"
echo "renderer chosen test: passed"
