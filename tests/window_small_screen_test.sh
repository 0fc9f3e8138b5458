#!/usr/bin/env bash
# On a 1366x768 screen, the most common small one, the window opens scaled down to fit, centred,
# and shows the whole main menu.
set -euo pipefail
game=$1

test_name="small screen test"
xvfb_screen=1366x768x24
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"

"$game" 2>"$work/stderr" &
pid=$!
id=$(timeout 30 xdotool search --sync --name '^Driftle ' | head -1) || fail "no window appeared"
info=$(xwininfo -id "$id")
x=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
w=$(awk '/Width:/{print $2}' <<<"$info")
h=$(awk '/Height:/{print $2}' <<<"$info")
[ "$((x + w))" -le 1366 ] && [ "$((y + h))" -le 768 ] || fail "the window ($w x $h at $x,$y) does not fit the screen"
[ "$h" -lt 875 ] || fail "the window was not scaled down ($w x $h)"
# The menu's Start button, red while selected, shows where the scaled picture puts it.
read -r sx sy < <(python3 -c "w,h=$w,$h; s=min(w/1024,h/875); W,H=round(1024*s),round(875*s); print(round((w-W)//2+424*s), round((h-H)//2+430*s))")
for _ in $(seq 50); do
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -crop "7x7+$((sx - 3))+$((sy - 3))" +repage -format %c histogram:info: | grep -qi '#D02828' && {
    echo "small screen test: passed"
    exit 0
  }
  sleep 0.2
done
fail "the scaled main menu did not show its Start button at $sx,$sy"
