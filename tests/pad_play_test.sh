#!/usr/bin/env bash
# A level cleared with a pad alone, or on a touch screen alone: the pad's pointer or a finger's taps
# place and aim the fan, and the run's recording, made of the keys and clicks they stood for, replays
# in driftle-replay to the very trace of the run, which reaches the flag; given a committed trace,
# the run's is that one, byte for byte.
set -euo pipefail
pad_play=$1
replay=$2
feed=$3
committed=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "pad play test: $*" >&2
  exit 1
}

"$pad_play" "$feed" "$work/recording.txt" "$work/live.csv" || fail "the run failed"
# Nothing but the replay script's own lines: neither the pad nor a finger is named in a recording.
if grep -vE '^(#.*|rules [a-z0-9]+|[0-9]+ (down|up) (A|D|W|S|ENTER|ESCAPE)|[0-9]+ click [0-9]+ [0-9]+|[0-9]+ end)$' \
  "$work/recording.txt"; then
  fail "the recording holds lines that are no replay script's"
fi
[ "$(grep -c ' click ' "$work/recording.txt")" -eq 2 ] || fail "the fan was not placed and aimed by two clicks"
"$replay" --trace "$work/replayed.csv" "$work/recording.txt" || fail "the recording does not replay"
cmp "$work/live.csv" "$work/replayed.csv" || fail "the replay's trace is not the run's"
if [ -n "$committed" ]; then
  cmp "$work/live.csv" "$committed" || fail "the run's trace is not $committed"
fi
# The flag of level 1: the next level is loaded with the score of the first.
awk -F, 'NR > 1 && $3 == 1 && $4 == 1 && $14 != "" { found = 1 } END { exit !found }' "$work/live.csv" ||
  fail "level 1 was not cleared"
