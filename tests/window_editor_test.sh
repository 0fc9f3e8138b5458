#!/usr/bin/env bash
# The level editor in a real window under Xvfb, driven with the mouse and keys as a player would:
# level 2 of a copied three-level pack is painted by a drag and clicks, the start and flag placed,
# saved with F2; a level is added, refused by Ctrl+S while the level before it has a line the game
# stops reading at, and saved once that level is painted (and so cut to sixteen). Each time the file
# must hold exactly the expected bytes, the other levels byte for byte. Closing with unsaved changes warns first. SIGTERM
# with unsaved edits keeps them for the next editor, which loads and saves them; the right button
# paints air, the wheel chooses the tile and Ctrl+Z undoes, past a save; Enter and a name typed
# name a level, saved beside the pack; SIGHUP ends it.
set -euo pipefail
game=$1
closer=$2

test_name="window editor test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

# The pack, and what it must become: LF line ends, no line feed at the end, and a level 3 the
# checker would reject (a long line) that must come through the first save untouched.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def level(n):
    rows = ["################"] + ["#              #"] * 9 + ["# x          y #", "################"]
    rows[1] = rows[1][:n + 1] + "#" + rows[1][n + 2:]
    return rows
def join(levels):
    return "\n".join(line for rows in levels for line in rows)
third = level(2)
third[5] = "#              #  and more"
edited = level(1)
edited[3] = "#    x y       #"
edited[4] = "# ########     #"
edited[8] = "#           z  #"
edited[10] = "#              #"
added = ["################"] + ["#              #"] * 9 + ["#x            y#", "################"]
painted = list(third)
painted[5] = "#              #"
painted[6] = "#         #    #"
open(f"{work}/pack.txt", "w").write(join([level(0), level(1), third]))
open(f"{work}/after_f2.txt", "w").write(join([level(0), edited, third]))
open(f"{work}/after_ctrl_s.txt", "w").write(join([level(0), edited, painted, added]))
PY

# Whatever the editor keeps when a signal ends it stays in the scratch directory.
export XDG_STATE_HOME=$work/state

start_editor() {  # OPTION...: the editor on the pack, its window in front and drawn
  "$game" --edit "$work/pack.txt" "$@" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --name '^Driftle .* editor: pack\.txt$') || fail "no window appeared"
  xdotool windowfocus --sync "$id"
  # The status bar below the level shows when the editor has drawn.
  wait_for 4 860 1E1E28 || fail "the editor's bar did not show (got $(pixel 4 860))"
}
cell() {  # column row: the middle of that cell in window pixels (the window is at the game's size)
  echo $(($1 * 64 + 32)) $(($2 * 64 + 32))
}
cell_box() { echo "64x64+$(($1 * 64))+$(($2 * 64))"; }  # column row: that cell's box in the window
bar_box=1024x107+0+768
# The cell of the level the pointer is over, as "column row"; "outside" off the window.
pointer_cell() {
  local px py wx wy
  # "x:X y:Y screen:N window:ID", its numbers alone.
  read -r px py _ < <(xdotool getmouselocation | tr -c '0-9\n' ' ')
  read -r wx wy _ _ < <(geometry)
  if [ "$px" -lt "$wx" ] || [ "$py" -lt "$wy" ]; then
    echo outside
  else
    echo $(((px - wx) / 64)) $(((py - wy) / 64))
  fi
}
# The pointer to the middle of the cell (column row); into another cell, once the editor lights the
# cell under it, so that what a click or the wheel does next shows apart from that.
point_at() {
  read -r x y < <(cell "$1" "$2")
  if [ "$(pointer_cell)" = "$1 $2" ]; then
    xdotool mousemove --window "$id" "$x" "$y"
  else
    see_change "the pointer over cell $1,$2" "$(cell_box "$1" "$2")" xdotool mousemove --window "$id" "$x" "$y"
  fi
}
click_cell() {  # column row: a click there, once the cell shows what it painted
  point_at "$1" "$2"
  see_change "a click on cell $1,$2" "$(cell_box "$1" "$2")" xdotool click 1
}
wait_for_file() {  # expected what: the pack must come to hold exactly the expected bytes
  holds() { cmp -s "$work/pack.txt" "$1"; }
  eventually holds "$1" && return 0
  cat -A "$work/pack.txt" >"$work/got.txt"
  cat -A "$1" >"$work/wanted.txt"
  fail "$2 did not save the expected bytes: $(diff "$work/got.txt" "$work/wanted.txt" | head -20)"
}

start_editor --level 2

# A drag along row 4 from column 2 to column 9 paints walls: each move once the cell it went to
# shows it.
press 1
point_at 2 4
see_change "the button pressed on cell 2,4" "$(cell_box 2 4)" xdotool mousedown 1
for column in 3 4 5 6 7 8 9; do
  read -r x y < <(cell "$column" 4)
  see_change "the drag over cell $column,4" "$(cell_box "$column" 4)" xdotool mousemove --window "$id" "$x" "$y"
done
xdotool mouseup 1
press 4
click_cell 5 3
press 5
click_cell 7 3
press 2
click_cell 12 8
press F2
wait_for_file "$work/after_f2.txt" F2

# N adds a level at the end, its start and flag placed with the letter keys; Ctrl+S refuses it while
# level 3's long line would stop the game reading before it. Painting level 3 cuts that line to
# sixteen, and Ctrl+S saves both.
press n
press x
click_cell 1 10
press y
click_cell 14 10
# Ctrl and S held until the bar answers: a pass takes S with Ctrl only while Ctrl is held.
see_change "Ctrl+S refused" "$bar_box" xdotool keydown ctrl s
xdotool keyup s ctrl
cmp -s "$work/pack.txt" "$work/after_f2.txt" || fail "Ctrl+S saved a level the game would read as air"
see_change "Page Up" "" press Page_Up
press 1
click_cell 10 6
press Page_Down
xdotool keydown ctrl s
wait_for_file "$work/after_ctrl_s.txt" Ctrl+S
xdotool keyup s ctrl

# An unsaved change: the first close only warns, the second ends, and the file is as saved. The
# warning is waited for where the bar below the level shows it: the bar's pixels, once they hold
# still after the paint, change with the close.
press 1
click_cell 6 6
bar() {  # FILE: the bar's pixels now
  grab "$1" "$bar_box"
}
wait_still "$bar_box" || fail "the editor's bar did not hold still"
cp "$work/still-last.rgb" "$work/bar"
"$closer" "$id"
warned() { ! kill -0 "$pid" 2>/dev/null || { bar "$work/bar-again" && ! cmp -s "$work/bar" "$work/bar-again"; }; }
eventually warned || fail "the first close with unsaved changes showed nothing in the bar"
kill -0 "$pid" 2>/dev/null || fail "the editor ended at the first close with unsaved changes"
"$closer" "$id"
wait_for_exit "at the second close"
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
cmp -s "$work/pack.txt" "$work/after_ctrl_s.txt" || fail "closing changed the file"

# SIGTERM with an unsaved change: the edits are kept beside the pack, which is untouched, and the
# editor ends at once with 128 + 15.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
lines = open(f"{work}/after_ctrl_s.txt").read().split("\n")
lines[6] = lines[6][:6] + "#" + lines[6][7:]
open(f"{work}/recovered.txt", "w").write("\n".join(lines))
PY
start_editor
press 1
click_cell 6 6
kill -TERM "$pid"
wait_for_exit "at SIGTERM"
[ "$status" -eq 143 ] || fail "SIGTERM ended the editor with status $status"
cmp -s "$work/pack.txt" "$work/after_ctrl_s.txt" || fail "SIGTERM changed the pack"
cmp -s "$work/.pack.txt.recovered" "$work/recovered.txt" ||
  fail "the edits kept are not the editor's: $(cat -A "$work/.pack.txt.recovered" 2>&1 | head -8)"
grep -qxF "driftle: SIGTERM: the unsaved edits of $work/pack.txt are kept in $work/.pack.txt.recovered; driftle --edit $work/pack.txt offers them" "$work/stderr" ||
  fail "standard error did not say where the edits are"

# The next editor of the pack offers them: R loads them, F2 saves them, and they are kept no more.
start_editor
see_change "R taking the kept edits" "" press r
press F2
wait_for_file "$work/recovered.txt" "R then F2"
[ ! -e "$work/.pack.txt.recovered" ] || fail "the saved edits were still kept"

# The real window's right button paints air; its wheel, turned towards the player, chooses the next
# tile of the palette (the passable wall after the wall); Ctrl+Z undoes that paint and then the air,
# past the save between.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
lines = open(f"{work}/recovered.txt").read().split("\n")
lines[5] = " " + lines[5][1:]
open(f"{work}/right_button.txt", "w").write("\n".join(lines))
PY
point_at 0 5
see_change "a right click on cell 0,5" "$(cell_box 0 5)" xdotool click 3
press F2
wait_for_file "$work/right_button.txt" "a right click then F2"
point_at 3 3
see_change "the wheel choosing the next tile" "" xdotool click 5
see_change "a click on cell 3,3" "$(cell_box 3 3)" xdotool click 1
press F2
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
lines = open(f"{work}/right_button.txt").read().split("\n")
lines[3] = lines[3][:3] + "z" + lines[3][4:]
open(f"{work}/wheel.txt", "w").write("\n".join(lines))
PY
wait_for_file "$work/wheel.txt" "the wheel, a click then F2"
see_change "Ctrl+Z" "" xdotool keydown ctrl z
xdotool keyup z ctrl
see_change "Ctrl+Z again" "" xdotool keydown ctrl z
xdotool keyup z ctrl
press F2
wait_for_file "$work/recovered.txt" "Ctrl+Z twice then F2"

# Enter names the level shown, the name typed as the keyboard types it; F2 saves it beside the pack.
see_change "Enter beginning a name" "$bar_box" press Return
xdotool type --delay 20 "Gale"
press Return
press F2
named() { grep -qx "Gale" "$work/pack.names" 2>/dev/null; }
eventually named || fail "a name typed and F2 kept no name in pack.names ($(cat "$work/pack.names" 2>&1))"
cmp -s "$work/pack.txt" "$work/recovered.txt" || fail "naming a level changed the levels"

# SIGHUP without unsaved edits just ends the editor, with 128 + 1, keeping nothing.
kill -HUP "$pid"
wait_for_exit "at SIGHUP"
[ "$status" -eq 129 ] || fail "SIGHUP ended the editor with status $status"
[ ! -e "$work/.pack.txt.recovered" ] || fail "SIGHUP kept edits there were none of"
cmp -s "$work/pack.txt" "$work/recovered.txt" || fail "SIGHUP changed the pack"
echo "window editor test: passed"
