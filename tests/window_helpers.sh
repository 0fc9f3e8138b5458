# Sourced by the real-window tests after under_xvfb.sh: finding the game's window ($id, as the rest
# take it), pictures of the window, key presses a frame sees, waits for a colour or a condition,
# and where the scaled picture puts a game pixel.

# Prints the game's window, found by xdotool search with the options given (--name PATTERN or
# --class NAME), once the game has drawn in it: SDL makes its window afresh when a renderer needs
# another kind of window, so the first window of that name may be gone a moment after it shows. A
# window drawn in shows more than one colour; one never drawn shows black alone. Waits up to 30
# seconds, while the game ($pid) runs.
game_window() {
  local found colours
  for _ in $(seq 150); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | tail -1)
    if [ -n "$found" ] && xwininfo -id "$found" >/dev/null 2>&1 &&
      timeout 10 import -window "$found" "$work/found.png" 2>/dev/null; then
      colours=$(convert "$work/found.png" -format %k info: 2>/dev/null) || colours=0
      if [ "$colours" -gt 1 ]; then
        echo "$found"
        return 0
      fi
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Takes a picture of the window and prints the colour at (x, y) as RRGGBB.
pixel() {
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:
}
has_colour() {  # x y width height RRGGBB: some pixel of the box has exactly that colour
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -format %c histogram:info: | grep -qi "#$5"
}
press() {  # KEY...: held together long enough for the game to see them in a pass, let go last first
  local i
  xdotool keydown "$@"
  sleep 0.3
  for ((i = $#; i >= 1; i--)); do xdotool keyup "${!i}"; done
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

# A picture of the window in $work/shot.png. Given a window that is gone, import would wait for a
# click to choose one instead: so not unless the window is there, and never for long.
shot() {
  xwininfo -id "$id" >/dev/null 2>&1 && timeout 10 import -window "$id" "$work/shot.png"
}
# Some pixel of the 7x7 box around (x, y) of the last shot has exactly the colour RRGGBB.
near() {
  convert "$work/shot.png" -crop "7x7+$(($1 - 3))+$(($2 - 3))" +repage -format %c histogram:info: | grep -qi "#$3"
}
# Where game pixel (gx, gy) is drawn in a window of w by h: the letterbox of the 1024x875 picture,
# at whole multiples only where one fits if the test sets scale_mode=integer (--integer-scale).
to_window() {
  python3 -c "import math; w,h,gx,gy=$1,$2,$3,$4; s=min(w/1024,h/875); s=math.floor(s) if '${scale_mode:-smooth}'=='integer' and s>=1 else s; W,H=round(1024*s),round(875*s); print(round((w-W)//2+gx*s), round((h-H)//2+gy*s))"
}
wait_near() {  # x y RRGGBB: until a shot of the window shows that colour there, while the game runs
  for _ in $(seq 50); do
    shot 2>/dev/null && near "$1" "$2" "$3" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# The window's place and size on the screen as "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Runs the command until it succeeds, five times a second for at most ten seconds.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# From the main menu, Enter until the first level shows its brick wall where the window draws game
# pixel (20, 400): at x y.
enter_first_level() {
  for _ in $(seq 20); do
    xdotool keydown Return
    sleep 0.3
    xdotool keyup Return
    wait_near "$1" "$2" 8A6E4B && return 0
  done
  fail "Enter did not start the first level"
}
