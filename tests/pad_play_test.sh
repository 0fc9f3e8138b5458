#!/usr/bin/env bash
# A level cleared with a pad alone: the pointer the right stick moves places and aims the fan, and the
# run's recording, made of the keys and clicks the pad stood for, replays in driftle-replay to the
# very trace of the pad's run, which reaches the flag.
set -euo pipefail
pad_play=$1
replay=$2
feed=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "pad play test: $*" >&2
  exit 1
}

"$pad_play" "$feed" "$work/recording.txt" "$work/live.csv" || fail "the pad's run failed"
# Nothing but the replay script's own lines: the pad is never named in a recording.
if grep -vE '^(#.*|rules [a-z0-9]+|[0-9]+ (down|up) (A|D|W|S|ENTER|ESCAPE)|[0-9]+ click [0-9]+ [0-9]+|[0-9]+ end)$' \
  "$work/recording.txt"; then
  fail "the recording holds lines that are no replay script's"
fi
[ "$(grep -c ' click ' "$work/recording.txt")" -eq 2 ] || fail "the fan was not placed and aimed by two clicks"
"$replay" --trace "$work/replayed.csv" "$work/recording.txt" || fail "the recording does not replay"
cmp "$work/live.csv" "$work/replayed.csv" || fail "the replay's trace is not the pad's run's"
# The flag of level 1: the next level is loaded with the score of the first.
awk -F, 'NR > 1 && $3 == 1 && $4 == 1 && $14 != "" { found = 1 } END { exit !found }' "$work/live.csv" ||
  fail "level 1 was not cleared"
