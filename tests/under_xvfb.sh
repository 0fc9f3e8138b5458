# Sourced by the real-window tests, after they set test_name: runs the test again under Xvfb when it
# has no display of its own (a screen of $xvfb_screen, 1280x1024x24 unless the test sets it), gives
# it a scratch directory $work, kills the game it started ($pid) when it ends, and a fail function
# that shows what the game wrote to $work/stderr.
if [ -z "${DRIFTLE_UNDER_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${xvfb_screen:-1280x1024x24}" env DRIFTLE_UNDER_XVFB=1 "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$test_name: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" >&2
  exit 1
}
