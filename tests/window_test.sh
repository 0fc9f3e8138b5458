#!/usr/bin/env bash
# The game in a real window under Xvfb, checked as a player sees it: the window's title and size,
# the main menu, Enter starting the first level, Escape showing the pause menu, and the close box
# ending the game with status 0.
set -euo pipefail
game=$1
closer=$2

if [ -z "${DRIFTLE_UNDER_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env DRIFTLE_UNDER_XVFB=1 "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" >&2
  exit 1
}

"$game" 2>"$work/stderr" &
pid=$!
id=$(timeout 30 xdotool search --sync --name '^Driftle 0\.0\.1030$' | head -1) || fail "no window appeared"
[ "$(xdotool getwindowname "$id")" = "Driftle 0.0.1030" ] || fail "wrong title"
info=$(xwininfo -id "$id")
grep -q 'Width: 1024$' <<<"$info" || fail "client area is not 1024 wide: $info"
grep -q 'Height: 875$' <<<"$info" || fail "client area is not 875 high: $info"
xdotool windowfocus --sync "$id"

# Takes a picture of the window and prints the colour at (x, y) as RRGGBB.
pixel() {
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:
}
has_colour() {  # x y width height RRGGBB: some pixel of the box has exactly that colour
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -format %c histogram:info: | grep -qi "#$5"
}
press() {  # held long enough for the game to see it in a frame
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
  sleep 0.5
}
wait_for() {  # x y RRGGBB
  for _ in $(seq 50); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  return 1
}

wait_for 424 430 D02828 || fail "the main menu with Start selected did not show (got $(pixel 424 430))"
press Return
[ "$(pixel 424 430)" != D02828 ] || fail "Enter did not leave the main menu"
has_colour 10 10 40 20 FFD700 || fail "no gold countdown in the first level"
press Escape
wait_for 424 330 F0C030 || fail "Escape did not show the pause menu with Resume selected (got $(pixel 424 330))"

"$closer" "$id"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end after its window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "window test: passed"
