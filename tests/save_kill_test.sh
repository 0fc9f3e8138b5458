#!/usr/bin/env bash
# Killing the editor while it saves never leaves a broken level file: a helper saves a large pack
# over and over (level 1 with one cell changed back and forth) and is killed with SIGKILL at random
# moments; after every kill the file is exactly the old content or exactly the new. The next start
# removes the temporary file a killed save left behind.
set -euo pipefail
saver=$1
rounds=${2:-30}

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "save kill test: $*" >&2
  exit 1
}

# Two thousand levels, CRLF, so that a save takes long enough to be killed in the middle; the new
# content is the old with level 1's cell (5, 5) a passable wall.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
rows = ["################"] + ["#              #"] * 9 + ["# x          y #", "################"]
changed = list(rows)
changed[5] = changed[5][:5] + "z" + changed[5][6:]
def pack(first):
    return "\r\n".join(first + rows * 1999) + "\r\n"
open(f"{work}/old.txt", "w", newline="").write(pack(rows))
open(f"{work}/new.txt", "w", newline="").write(pack(changed))
PY
cp "$work/old.txt" "$work/pack.txt"

mid_save=0
for round in $(seq "$rounds"); do
  "$saver" "$work/pack.txt" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 200); do
    [ -s "$work/out" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the saver ended: $(cat "$work/err")"
    sleep 0.02
  done
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  if ! cmp -s "$work/pack.txt" "$work/old.txt" && ! cmp -s "$work/pack.txt" "$work/new.txt"; then
    fail "after kill $round the file is neither the old nor the new content ($(wc -c <"$work/pack.txt") bytes)"
  fi
  if compgen -G "$work/.pack.txt.*.saving" >/dev/null; then
    mid_save=$((mid_save + 1))
  fi
done
"$saver" --open-only "$work/pack.txt" || fail "the file could not be opened again"
leftovers=$(compgen -G "$work/.pack.txt.*.saving" || true)
[ -z "$leftovers" ] || fail "the temporary files of killed saves were left: $leftovers"
echo "save kill test: passed ($rounds kill$([ "$rounds" -eq 1 ] || echo s), $mid_save in the middle of a save)"
