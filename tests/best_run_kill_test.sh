#!/usr/bin/env bash
# Killing a game while it keeps a new best run never leaves a profile and a run that disagree: a helper
# books ever faster clears of one level, each with a run of its own length, and saves each, and is
# killed with SIGKILL at random moments; after every kill the record races the run of its own time
# (read where it waits beside its place if the game was stopped before it took it), and the next
# save puts that run in its place.
set -euo pipefail
loop=$1
rounds=${2:-30}

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "best run kill test: $*" >&2
  exit 1
}

mid_save=0
for round in $(seq "$rounds"); do
  : >"$work/out"
  "$loop" "$work/profile" >"$work/out" 2>"$work/err" &
  pid=$!
  if [ "$round" -eq 1 ]; then
    for _ in $(seq 500); do
      [ -s "$work/out" ] && break
      kill -0 "$pid" 2>/dev/null || fail "the saver ended: $(cat "$work/err")"
      sleep 0.02
    done
    [ -s "$work/out" ] || fail "the saver never saved"
  fi
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -0 "$pid" 2>/dev/null || fail "the saver ended: $(cat "$work/err")"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  if compgen -G "$work/profile/runs/*/level-1.*.*" >/dev/null; then
    mid_save=$((mid_save + 1))
  fi
  "$loop" --check "$work/profile" || fail "after kill $round the profile and its best run disagree"
done
echo "best run kill test: passed ($rounds kill$([ "$rounds" -eq 1 ] || echo s), $mid_save with a run waiting beside its place)"
