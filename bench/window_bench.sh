#!/usr/bin/env bash
# The real window's pace on screens of four sizes, each on an X server of its own (Xvfb, which
# has no GPU: the automatic renderer is then the software one, the accelerated one OpenGL on the
# CPU): a 1024x875 window, a window filling a 1920x1080 screen (the picture scaled 1.23 times,
# between whole multiples), and fullscreen on a 2048x1750 and a 3840x2160 screen, a level played with
# fans on both renderers, and the idle main menu. The X server's CPU counts too: it copies every
# frame shown into its screen.
# usage: window_bench.sh DRIVER-BENCH-WINDOW SECONDS
set -euo pipefail
bench=$1
seconds=${2:-5}
command -v Xvfb >/dev/null || { echo "window_bench.sh: Xvfb is not installed (tools/setup.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
x_pid=
cleanup() {
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# SCREEN WINDOW|fullscreen SCENE RENDERER: one run on a server of its own.
run() {
  local display=
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  for _ in $(seq 100); do
    read -r display <"$work/display" && break
    sleep 0.1
  done
  [ -n "$display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
  echo "screen $1:"
  DISPLAY=":$display" "$bench" "$seconds" "$3" "$4" "$2" "$x_pid"
  kill "$x_pid"
  wait "$x_pid" 2>/dev/null || true
  x_pid=
}

for renderer in automatic accelerated; do
  run 1280x1024 window level "$renderer"
  run 1920x1080 1920x1080 level "$renderer"
  run 2048x1750 fullscreen level "$renderer"
  run 3840x2160 fullscreen level "$renderer"
done
run 1280x1024 window menu automatic
