#!/usr/bin/env bash
# An accelerated renderer the game took by itself that falls behind gives way to the software one,
# in a real fullscreen window under a window manager: slow_frames draws with the software GL the
# display has, taken as if it were a GPU, frames that cost some three passes each. The software
# renderer takes its place and says why, and shows the picture with the image loaded for the one
# that went, as it is and turned, at the largest whole multiple that fits.
set -euo pipefail
slow_frames=$1
closer=$2

test_name="renderer trial test"
xvfb_screen=1600x1000x24
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager

# 64x64: its left half green, its right half transparent.
convert -size 64x64 xc:none -fill '#00FF00' -draw 'rectangle 0,0 31,63' "PNG32:$work/block.png"

"$slow_frames" "$work/block.png" >"$work/said" 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^slow frames$') || fail "no window appeared"
said() { grep -q "$1" "$work/said"; }
eventually said '^renderer: accelerated, opengl' ||
  fail "the display's OpenGL was not taken to begin with: $(cat "$work/said")"
behind='^renderer: software (the accelerated one, opengl: .*, fell behind: [0-9]* of 120 frames skipped)$'
eventually said "$behind" || fail "the accelerated renderer that fell behind stayed: $(cat "$work/said")"

# Fullscreen on 1600x1000 the software renderer shows the picture at the screen's height, centred.
check() {  # game x, y, colour, what
  local x y
  read -r x y < <(to_window 1600 1000 "$1" "$2")
  wait_near "$x" "$y" "$3" || fail "after the change $4 (at $x,$y, $(pixel "$x" "$y"))"
}
check 110 130 00FF00 "the image is not drawn"
check 150 130 2040C0 "the image's transparent half is not"
check 400 320 00FF00 "the turned image is not drawn"
check 400 280 2040C0 "the turned image is not turned"

"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "slow_frames ended with status $status"
echo "renderer trial test: passed"
