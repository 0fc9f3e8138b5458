# Sourced by the real-window tests after under_xvfb.sh: finding the game's window ($id, as the rest
# take it), pictures of the window, key presses, waits for a colour, a change of the picture, a pass
# of the trace or any other condition, and where the scaled picture puts a game pixel. No wait here
# lasts a set time: each ends once what it waits for is there, and gives up after $patience
# seconds, which is generous (a loaded machine, the sanitizers' build).
patience=30
trace=  # the trace file of a test that has the game write one, for the waits on its passes below

# Runs the command until it succeeds, twenty times a second, for at most $patience seconds and, once
# the test has started the game ($pid), only while the game runs. Giving up, it looks once more: the
# game may have done what was waited for (ended, written its last row) just before it was found gone.
eventually() {
  local until=$((SECONDS + patience))
  until "$@"; do
    if ((SECONDS >= until)) || { [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; }; then
      "$@"
      return
    fi
    sleep 0.05
  done
}

# Prints the game's window, found by xdotool search with the options given (--name PATTERN or
# --class NAME), once the game has drawn in it: SDL makes its window afresh when a renderer needs
# another kind of window, so the first window of that name may be gone a moment after it shows. A
# window drawn in shows more than one colour; one never drawn shows black alone.
game_window() {
  local found colours
  drawn_window() {
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | tail -1)
    [ -n "$found" ] && xwininfo -id "$found" >/dev/null 2>&1 &&
      timeout 10 import -window "$found" "$work/found.png" 2>/dev/null || return 1
    colours=$(convert "$work/found.png" -format %k info: 2>/dev/null) || colours=0
    [ "$colours" -gt 1 ]
  }
  eventually drawn_window "$@" && echo "$found"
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
# KEY...: pressed together, then let go, last first. A tap is enough: a key pressed and let go
# between two passes is kept for the next (window_tap_test.sh). What follows waits for what the
# press does, and so must a second press of the same key, which one pass would take as one press.
# Not for Ctrl with a key: a pass takes the key with Ctrl only while Ctrl is held, so those stay
# down (xdotool keydown) until what they do shows.
press() {
  local i
  xdotool keydown "$@"
  for ((i = $#; i >= 1; i--)); do xdotool keyup "${!i}"; done
}
is_pixel() { [ "$(pixel "$1" "$2")" = "$3" ]; }
wait_for() {  # x y RRGGBB
  eventually is_pixel "$@"
}
# Waits for the game ($pid) to end, then collects its status into $status; WHY names what should
# have ended it.
wait_for_exit() {  # WHY
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  eventually gone || fail "the game did not end ${1:-}"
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
# Where game pixel (gx, gy) is drawn in a window of w by h: the letterbox of the 1024x875 picture at
# the largest factor that fits, on either renderer; at whole multiples of 2 or more only where one
# fits if the test sets scale_mode=integer (--integer-scale).
to_window() {
  python3 -c "import math; w,h,gx,gy=$1,$2,$3,$4; s=min(w/1024,h/875); s=math.floor(s) if '${scale_mode:-smooth}'=='integer' and s>=2 else s; W,H=round(1024*s),round(875*s); print(round((w-W)//2+gx*s), round((h-H)//2+gy*s))"
}
wait_near() {  # x y RRGGBB: until a shot of the window shows that colour there, while the game runs
  shown_near() { shot 2>/dev/null && near "$@"; }
  eventually shown_near "$@"
}
# The window's place and size on the screen as "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# From the main menu, Enter until the first level shows its brick wall where the window draws game
# pixel (20, 400): at x y. Again if need be: under a window manager the keyboard may come to the
# window a moment after it is shown, and a key before that goes elsewhere.
enter_first_level() {
  for _ in 1 2 3; do
    press Return
    patience=$((patience / 3 + 1)) wait_near "$1" "$2" 8A6E4B && return 0
  done
  fail "Enter did not start the first level"
}

# What the box (WIDTHxHEIGHT+X+Y of the window; the whole window for none) shows now, as raw RGB in
# FILE: a few times quicker to take than a picture in a PNG file, for the waits below.
grab() {  # FILE [BOX]
  xwininfo -id "$id" >/dev/null 2>&1 &&
    timeout 10 import -window "$id" ${2:+-crop "$2" +repage} -depth 8 "rgb:$1" 2>/dev/null
}
# The box (as grab takes it) shows the same now as when this was last asked.
holds_still() {  # [BOX]
  grab "$work/still-now.rgb" "${1:-}" || return 1
  if [ -f "$work/still-last.rgb" ] && cmp -s "$work/still-now.rgb" "$work/still-last.rgb"; then
    return 0
  fi
  mv "$work/still-now.rgb" "$work/still-last.rgb"
  return 1
}
# Waits until the box (as grab takes it) holds still from one look to the next; then takes a shot.
wait_still() {  # [BOX]
  rm -f "$work/still-last.rgb"
  eventually holds_still "${1:-}" && shot
}
# Runs the command, then waits until the box of the window (as grab takes it; the whole window for
# "") shows something else than it did before: the game has drawn what the command made it do, and
# what comes next is not taken in the same pass. Fails saying WHAT showed nothing.
see_change() {  # WHAT BOX COMMAND...
  local what=$1 box=$2
  shift 2
  grab "$work/before.rgb" "$box" || fail "no picture of the window before $what"
  "$@"
  changed() { grab "$work/now.rgb" "$box" && ! cmp -s "$work/now.rgb" "$work/before.rgb"; }
  eventually changed || fail "the window showed nothing of $what"
}

# Whether the last whole row of the trace the test has the game write ($trace, a row for each pass
# as it ends) meets an awk condition on its columns: $2 the state (1 playing, 2 paused), $3 the
# level, $5 x, $7 the speed up or down, $8 on the ground, $12 the fans, $13 aiming.
last_pass_is() { awk -F, "NR > 1 && NF == 14 { met = ($1) } END { exit !met }" "$trace"; }
# Waits until the last pass of the trace meets the condition; fails saying WHAT never came.
wait_for_pass() {  # WHAT CONDITION
  eventually last_pass_is "$2" || fail "the trace never showed $1: last pass $(tail -1 "$trace")"
}
