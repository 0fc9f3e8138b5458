#!/usr/bin/env bash
# driftle-replay reads its script as the passes need it and writes its sound as the run goes: a
# script from a pipe plays as the same file does, one that never ends stops at --max-passes, a bad
# line in a pipe stops the run where it is read, and a sound file that cannot grow (a file size limit,
# as a full disk) is said, with the run's status 1, and leaves nothing in its name.
set -uo pipefail
replay=$1
source_dir=$2
replays=$source_dir/tests/replays
work=$(mktemp -d)
writer=
cleanup() {
  [ -n "$writer" ] && kill "$writer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "replay stream test: $*" >&2
  sed 's/^/  err: /' "$work/err" >&2 2>/dev/null
  failures=$((failures + 1))
}
# rows FILE: the passes a trace holds.
rows() {
  [ -f "$1" ] && echo $(($(wc -l <"$1") - 1)) || echo none
}

# A committed run through a pipe, and through a FIFO on standard input, traces as it does from its
# file, byte for byte.
for script in level1 whole_game mended/menus_by_mouse; do
  cat "$replays/$script.txt" | timeout 120 "$replay" --trace "$work/piped.csv" - 2>"$work/err"
  status=${PIPESTATUS[1]}
  { [ "$status" -eq 0 ] && cmp -s "$work/piped.csv" "$replays/$script.trace.csv"; } ||
    fail "$script through a pipe (status $status) does not trace as committed"
done
mkfifo "$work/script.fifo"
cat "$replays/level2.txt" >"$work/script.fifo" &
timeout 120 "$replay" --trace "$work/fifo.csv" - <"$work/script.fifo" 2>"$work/err"
status=$?
wait
{ [ "$status" -eq 0 ] && cmp -s "$work/fifo.csv" "$replays/level2.trace.csv"; } ||
  fail "level2 through a FIFO (status $status) does not trace as committed"

# A script that never ends, from a pipe and from a FIFO, stops after --max-passes with the trace of
# just those passes.
endless() {
  awk 'BEGIN { for (f = 0; ; f++) printf "%d down D\n%d up D\n", f, f }'
}
endless | timeout 60 "$replay" --max-passes 300 --trace "$work/endless.csv" - 2>"$work/err"
status=${PIPESTATUS[1]}
{ [ "$status" -eq 0 ] && [ "$(rows "$work/endless.csv")" -eq 300 ] &&
  [ "$(tail -1 "$work/endless.csv" | cut -d, -f1)" = 299 ]; } ||
  fail "an endless pipe: status $status, $(rows "$work/endless.csv") passes, not 300"
mkfifo "$work/endless.fifo"
endless >"$work/endless.fifo" &
writer=$!
timeout 60 "$replay" --max-passes 120 --trace "$work/endless_fifo.csv" - <"$work/endless.fifo" 2>"$work/err"
status=$?
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
writer=
{ [ "$status" -eq 0 ] && [ "$(rows "$work/endless_fifo.csv")" -eq 120 ]; } ||
  fail "an endless FIFO: status $status, $(rows "$work/endless_fifo.csv") passes, not 120"

# A bad line from a pipe is found when the run reaches it: the passes before it are traced, the
# run ends with status 2 and the line is named as from a file. A bad first line stops it before any.
printf '0 down D\n5 up D\n9 hop\n20 end\n' | timeout 60 "$replay" --trace "$work/bad.csv" - 2>"$work/err"
status=${PIPESTATUS[1]}
{ [ "$status" -eq 2 ] && grep -qxF 'driftle-replay: standard input:3: unknown command "hop" (down, up, click or end)' "$work/err" &&
  [ "$(rows "$work/bad.csv")" -eq 5 ]; } ||
  fail "a bad third line in a pipe: status $status, $(rows "$work/bad.csv") passes, not 5"
printf 'rules classic\n0 end\n' | timeout 60 "$replay" --trace "$work/bad_rules.csv" - 2>"$work/err"
status=${PIPESTATUS[1]}
{ [ "$status" -eq 2 ] && grep -qF 'standard input:1: "rules" takes one name' "$work/err" &&
  [ ! -e "$work/bad_rules.csv" ]; } || fail "a bad rules line in a pipe: status $status, or the run began"
# A file on standard input can be read twice: it is checked whole before the run, as by its name.
printf '0 down D\n5 up D\n9 hop\n' >"$work/bad.txt"
timeout 60 "$replay" --trace "$work/bad_file.csv" - <"$work/bad.txt" 2>"$work/err"
status=$?
{ [ "$status" -eq 2 ] && grep -qF 'standard input:3: unknown command "hop"' "$work/err" &&
  [ ! -e "$work/bad_file.csv" ]; } || fail "a bad file on standard input: status $status, or the run began"

# A file on standard input is read as that file: no output of the run may be it.
printf '0 down D\n9 end\n' >"$work/self.txt"
timeout 60 "$replay" --trace "$work/self.txt" - <"$work/self.txt" 2>"$work/err"
status=$?
{ [ "$status" -eq 2 ] && grep -qF "the script and --trace name the same file" "$work/err" &&
  [ "$(cat "$work/self.txt")" = "$(printf '0 down D\n9 end')" ]; } ||
  fail "a trace written over the script on standard input (status $status)"

# The sound of 600 passes is 1.7 MB; under a limit of 512 kB a write fails part-way. With SIGXFSZ
# ignored by the caller or left to kill, the run says so naming the file, ends with status 1 and
# leaves neither a file nor its temporary one; a file that was there stays as it was.
printf '599 end\n' >"$work/long.txt"
for signal in ignored default; do
  rm -f "$work/run.wav"
  if [ "$signal" = ignored ]; then
    (trap '' XFSZ && ulimit -f 512 && exec timeout 60 "$replay" --audio "$work/run.wav" "$work/long.txt") 2>"$work/err"
  else
    (ulimit -f 512 && exec timeout 60 "$replay" --audio "$work/run.wav" "$work/long.txt") 2>"$work/err"
  fi
  status=$?
  { [ "$status" -eq 1 ] && grep -qxF "driftle-replay: cannot write the sound to $work/run.wav: File too large" "$work/err"; } ||
    fail "SIGXFSZ $signal: a sound past the file size limit ended with status $status"
  [ -z "$(ls -A "$work" | grep wav)" ] || fail "SIGXFSZ $signal: a failed sound left $(ls -A "$work" | grep wav)"
done
printf 'old' >"$work/kept.wav"
(ulimit -f 512 && exec timeout 60 "$replay" --audio "$work/kept.wav" "$work/long.txt") 2>"$work/err"
status=$?
{ [ "$status" -eq 1 ] && [ "$(cat "$work/kept.wav")" = old ] && [ "$(ls -A "$work" | grep -c wav)" -eq 1 ]; } ||
  fail "a sound that could not be written replaced the file that was there (status $status)"
# A run that fails with its script (a bad line from a pipe) leaves the file that was there too.
printf '0 down D\n100 hop\n' | timeout 60 "$replay" --audio "$work/kept.wav" - 2>"$work/err"
status=${PIPESTATUS[1]}
{ [ "$status" -eq 2 ] && [ "$(cat "$work/kept.wav")" = old ] && [ "$(ls -A "$work" | grep -c wav)" -eq 1 ]; } ||
  fail "a run stopped by a bad line replaced the sound file that was there (status $status)"
# Under the same limit, a short run's sound fits and is saved whole: 44 bytes of header, 4 a sample.
printf '29 end\n' >"$work/short.txt"
(ulimit -f 512 && exec timeout 60 "$replay" --audio "$work/short.wav" "$work/short.txt") 2>"$work/err"
status=$?
{ [ "$status" -eq 0 ] && [ "$(stat -c %s "$work/short.wav")" -eq $((44 + 30 * 735 * 4)) ]; } ||
  fail "a short run's sound under the limit: status $status"

[ "$failures" -eq 0 ] || exit 1
echo "replay stream test: passed"
