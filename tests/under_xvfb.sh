# Sourced by the real-window tests, after they set test_name: starts an Xvfb display of the test's
# own (a screen of $xvfb_screen, 1280x1024x24 unless the test sets it) and waits until it answers,
# gives the test a scratch directory $work, kills the game it started ($pid), its window manager and
# the display when it ends, and a fail function that shows what the game wrote to $work/stderr.
work=$(mktemp -d)
# What the game keeps goes to the test's own folders, never the tester's.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
pid=
wm_pid=
x_pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$test_name: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" >&2
  exit 1
}

# The server picks a free display number itself (-displayfd): it takes the first whose socket no
# other server holds, so tests started at the same moment, here or by anyone else on the machine,
# never share one, and it writes the number only once it listens. -noreset: by default a server
# starts over whenever its last client leaves, and a client that connects meanwhile (a window
# manager just started while a probe of the screen disconnects) is turned away.
start_x_server() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (tools/setup.sh installs it)"
  # Only holders of the cookie may connect. The server takes every cookie of the file, whatever
  # display it is written for; the clients look for the one of their display, added below.
  local cookie line display=
  cookie=$(mcookie)
  touch "$work/xauth" "$work/display"
  xauth -q -f "$work/xauth" add :0 . "$cookie"
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp -noreset -auth "$work/xauth" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  for _ in $(seq 300); do
    if read -r line <"$work/display"; then
      display=$line
      break
    fi
    kill -0 "$x_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
  fi
  xauth -q -f "$work/xauth" add ":$display" . "$cookie"
  export DISPLAY=":$display" XAUTHORITY="$work/xauth"
  # The server answers a client before the test starts any.
  for _ in $(seq 100); do
    timeout 10 xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the display $DISPLAY does not answer"
}
start_x_server

# Bare Xvfb has no window manager, so nothing there can make a window fullscreen or minimise it. A
# test that needs that starts openbox first, with its stock settings rather than the developer's
# own, and waits until it has taken the screen: the root names its check window, and that window,
# which lives only as long as the window manager, names itself.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed (tools/setup.sh installs it)"
  mkdir -p "$work/wm-config"
  XDG_CONFIG_HOME=$work/wm-config openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  local check
  for _ in $(seq 300); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/{print $NF}')
    if [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $check\$"; then
      return 0
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/wm.log" >&2
  fail "the window manager did not start"
}
