#!/usr/bin/env bash
# The game in a real window under Xvfb, resized: the picture keeps its proportions between black
# bars, and a click lands on the game pixel drawn where it was made, at 1600x1000, at 800x700, and
# back at the game's own size. On either renderer it takes the largest factor that fits, stretched
# smoothly on the accelerated one and by nearest pixels on the software one (the one the game picks
# under Xvfb); with --integer-scale it takes only whole multiples of 2 or more where one fits
# (twice at 2100x1800), and where none does (1920x1080, 1600x1000) the largest factor all the same,
# never its own size between wide bars; and it shrinks to fit a smaller window.
set -euo pipefail
game=$1
variant=${2:-smooth}  # smooth (accelerated), integer (--integer-scale) or software (its default)
scale_mode=smooth
sizes=("1600 1000" "800 700" "1024 875")
options=(--renderer accelerated)
if [ "$variant" != smooth ]; then
  sizes=("1920 1080" "2100 1800" "1600 1000" "800 700" "1024 875")
  options=(--renderer software)
  if [ "$variant" = integer ]; then
    scale_mode=integer
    options=(--integer-scale)
  fi
  xvfb_screen=2400x2000x24
fi

test_name="window scale test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

trace=$work/run.csv
"$game" "${options[@]}" --trace "$trace" 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^Driftle ') || fail "no window appeared"
xdotool windowfocus --sync "$id"


# The main menu first, Start lit; then Enter, until the first level shows its brick wall.
wait_near 424 430 D02828 || fail "the main menu did not show"
enter_first_level 20 400
fan=0
for size in "${sizes[@]}"; do
  set -- $size
  xdotool windowsize --sync "$id" "$1" "$2" || xdotool windowsize "$id" "$1" "$2"
  # The picture redrawn at the new size, all in one shot of the window: the level's left wall where
  # the letterbox puts it, and a black bar beside it where there is room for one. At 1600x1000 no
  # whole multiple of 2 or more fits: the picture fills the height (the bar is 215 pixels wide) even
  # with --integer-scale, and the wall starts right after the bar. Says what is missing, if anything.
  read -r wx wy < <(to_window "$1" "$2" 20 400)
  read -r lx ly < <(to_window "$1" "$2" 4 400)
  missing() {
    near "$wx" "$wy" 8A6E4B || { echo "the level was not redrawn"; return; }
    [ "$1" -ne 1600 ] || near 100 500 000000 || { echo "no black bar"; return; }
    # A 1920x1080 window, as fullscreen on a common screen: 1.23 times, 1080 rows tall, between
    # bars of 328 pixels, whole multiples asked for or not.
    [ "$1" -ne 1920 ] || { near 300 540 000000 && ! near 340 540 000000; } ||
      { echo "the picture is not 1.23 times its size between bars of 328 pixels"; return; }
    [ "$1" -ne 1600 ] || [ "$lx" -eq 220 ] || { echo "the picture is not 1.14 times its size"; return; }
    [ "$1" -ne 1600 ] || near "$lx" "$ly" 8A6E4B || { echo "the level's wall is not at $lx,$ly"; return; }
    if [ "$1" -eq 1600 ] && near 280 500 000000; then echo "the picture is drawn at its own size"; fi
  }
  redrawn() { shot 2>/dev/null && [ -z "$(missing "$@" 2>/dev/null)" ]; }
  eventually redrawn "$1" || fail "in a $size window: $(missing "$1")"
  # A click over open air in the first level places a fan there, centred on the click: its hub
  # shows on the point, its motor left of it while it stands upright.
  gx=$((320 + 128 * fan)); gy=192
  read -r cx cy < <(to_window "$1" "$2" "$gx" "$gy")
  read -r mx my < <(to_window "$1" "$2" $((gx - 26)) "$gy")
  xdotool mousemove --window "$id" "$cx" "$cy" click 1
  wait_near "$cx" "$cy" E0502A || fail "a click at $cx,$cy in a $size window placed no fan at game pixel $gx,$gy"
  wait_near "$mx" "$my" 5C6670 || fail "the fan placed at game pixel $gx,$gy in a $size window is not upright"
  # The second click, straight above, aims it, so the next click places a new fan: aimed upwards,
  # the fan turns its motor below the hub. Waited for, so the click is not read after the next resize.
  read -r ax ay < <(to_window "$1" "$2" "$gx" $((gy - 100)))
  read -r bx by < <(to_window "$1" "$2" "$gx" $((gy + 26)))
  xdotool mousemove --window "$id" "$ax" "$ay" click 1
  wait_near "$bx" "$by" 5C6670 || fail "a second click in a $size window did not aim the fan at game pixel $gx,$gy"
  fan=$((fan + 1))
done

# In software the picture is scaled again only where the frame changed, at a whole multiple
# (--integer-scale: twice the game's size) and between them (2.05 times) alike. After play at
# 2100x1800 (the character walking, fans placed and aimed) and a pause, the window must show what a
# whole redraw shows, pixel for pixel: the redraw comes with a resize away and back (a new window
# surface, drawn whole).
if [ "$variant" != smooth ]; then
  # W H [WALL]: the picture drawn where the letterbox of that size puts the level's left wall, of
  # its brick colour (dimmed to a third behind the pause menu: 2F2519), inside a brick: between
  # whole multiples the mortar's rows and columns land a pixel away from where at whole ones.
  at_size() {
    local x y
    read -r x y < <(to_window "$1" "$2" 8 408)
    shot 2>/dev/null && near "$x" "$y" "${3:-8A6E4B}" && { [ "$1" -ne 2200 ] || near 30 500 000000; }
  }
  xdotool windowsize --sync "$id" 2100 1800 || xdotool windowsize "$id" 2100 1800
  eventually at_size 2100 1800 || fail "the picture did not come back at 2100x1800"
  read -r cx cy < <(to_window 2100 1800 700 200)
  fans=$(awk -F, 'NR > 1 && NF == 14 { fans = $12 } END { print fans }' "$trace")
  xdotool mousemove --window "$id" "$cx" "$cy" click 1
  wait_for_pass "a fan placed at 2100x1800" "\$12 == $fans + 1 && \$13 == 1"
  xdotool mousemove --window "$id" $((cx + 90)) $((cy - 40)) click 1
  wait_for_pass "the fan aimed at 2100x1800" '$13 == 0'
  start=$(awk -F, 'NR > 1 && NF == 14 { x = $5 } END { print x }' "$trace")
  xdotool keydown d
  wait_for_pass "the character walking right at 2100x1800" "\$5 > $start + 150"
  xdotool keyup d
  press Escape
  wait_for_pass "the pause at 2100x1800" '$2 == 2'
  wait_still || fail "the paused picture did not settle"
  cp "$work/shot.png" "$work/before.png"
  xdotool windowsize --sync "$id" 2200 1800 || xdotool windowsize "$id" 2200 1800
  eventually at_size 2200 1800 2F2519 || fail "the picture was not redrawn at 2200x1800"
  xdotool windowsize --sync "$id" 2100 1800 || xdotool windowsize "$id" 2100 1800
  eventually at_size 2100 1800 2F2519 || fail "the picture was not redrawn at 2100x1800"
  whole() { shot 2>/dev/null && [ "$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1)" = 0 ]; }
  eventually whole || fail "the picture scaled part by part differs from the one drawn whole in \
$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1) pixels"
fi
echo "window scale test: passed"
