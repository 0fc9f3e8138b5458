# Sourced by the real-window tests once $id names the game's window and $work is their scratch
# directory: pictures of the window, key presses a frame sees, and waits for a colour.

# Takes a picture of the window and prints the colour at (x, y) as RRGGBB.
pixel() {
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:
}
has_colour() {  # x y width height RRGGBB: some pixel of the box has exactly that colour
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -format %c histogram:info: | grep -qi "#$5"
}
press() {  # KEY...: held together long enough for the game to see them in a pass
  xdotool keydown "$@"
  sleep 0.3
  xdotool keyup "$@"
  sleep 0.5
}
wait_for() {  # x y RRGGBB
  for _ in $(seq 50); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  return 1
}
# Waits up to ten seconds for the game ($pid) to end, then collects its status into $status; WHY
# names what should have ended it.
wait_for_exit() {  # WHY
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end ${1:-}"
  status=0
  wait "$pid" || status=$?
  pid=
}
