# Sourced by the real-window tests, after they set test_name: runs the test again under Xvfb when it
# has no display of its own (a screen of $xvfb_screen, 1280x1024x24 unless the test sets it), gives
# it a scratch directory $work, kills the game it started ($pid) when it ends, and a fail function
# that shows what the game wrote to $work/stderr.
if [ -z "${DRIFTLE_UNDER_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${xvfb_screen:-1280x1024x24}" env DRIFTLE_UNDER_XVFB=1 "$0" "$@"
fi

work=$(mktemp -d)
pid=
wm_pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$test_name: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" >&2
  exit 1
}

# Bare Xvfb has no window manager, so nothing there can make a window fullscreen or minimise it. A
# test that needs that starts openbox first, with its stock settings rather than the developer's
# own, and waits until it has taken the screen.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed (tools/setup.sh installs it)"
  mkdir -p "$work/wm-config"
  XDG_CONFIG_HOME=$work/wm-config openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/wm.log" >&2
  fail "the window manager did not start"
}
