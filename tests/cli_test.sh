#!/usr/bin/env bash
# The game's command line, without a display (none of these opens a window): what each option
# prints, on which stream, and the status it ends with.
set -uo pipefail
game=$1
version=$2
replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not levels\n' >"$work/levels.txt"
mkdir "$work/dir"

failures=0
# expect STATUS STREAM TEXT -- ARGS...: the game run with ARGS ends with STATUS and TEXT stands in
# STREAM (out or err).
expect() {
  local status=$1 stream=$2 text=$3
  shift 4
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "cli test: driftle $*: status $got (wanted $status), $stream lacks \"$text\"" >&2
    sed 's/^/  out: /' "$work/out" >&2
    sed 's/^/  err: /' "$work/err" >&2
    failures=$((failures + 1))
  fi
}

expect 0 out "Driftle $version" -- --version
expect 0 out "usage: driftle" -- --help
expect 0 out "usage: driftle" -- -h
expect 2 err "unknown option --fly" -- --fly
expect 2 err "usage: driftle" -- --fly
expect 2 err "--maps needs a value" -- --maps
expect 2 err "$work/missing.txt cannot be read (No such file or directory)" -- --maps "$work/missing.txt"
expect 2 err "$work/dir is not a regular file" -- --maps "$work/dir"
expect 2 err "--renderer takes software or accelerated" -- --renderer fast
expect 2 err "--check needs a value" -- --check
# The checker needs no display: a sound pack is status 0, one with a fault 1, naming level and line.
levels_dir=$(dirname "$game")/assets
expect 0 out "maps.txt: 3 levels, all sound" -- --check "$levels_dir/maps.txt"
expect 0 out "more.txt: 9 levels, all sound" -- --check "$levels_dir/packs/more.txt"
expect 0 out "gales.txt: 12 levels, all sound" -- --check "$levels_dir/packs/gales.txt"
expect 1 out "levels.txt: level 1, line 1: has 10 characters, not 16" -- --check "$work/levels.txt"
expect 1 out "levels.txt: level 1, line 1, column 1: \"n\" is not a map letter" -- --check "$work/levels.txt"
expect 1 out "levels.txt: 5 problems in 1 level" -- --check "$work/levels.txt"
expect 1 out "missing.txt: cannot be read" -- --check "$work/missing.txt"
# One problem is one: the first level of the game's own, its flag taken away.
head -12 "$levels_dir/maps.txt" | sed '8s/y/ /' >"$work/one.txt"
expect 1 out "one.txt: 1 problem in 1 level" -- --check "$work/one.txt"
# A flag with no wall beside it is a warning, said as one: the level stays sound and the status 0;
# with a fault besides, both are counted.
head -12 "$levels_dir/maps.txt" | sed '8s/y#/ y/' >"$work/warn.txt"
expect 0 out "warn.txt: warning: level 1, line 8, column 16: the character must stop exactly on the flag" -- --check "$work/warn.txt"
expect 0 out "warn.txt: 1 level, all sound, 1 warning" -- --check "$work/warn.txt"
# Medal targets its names file cannot give are warnings too, naming that file and line; the name
# stays the level's.
head -12 "$levels_dir/maps.txt" >"$work/targets.txt"
printf '# title: Aims\nFirst | 0:9.5 1\n' >"$work/targets.names"
expect 0 out "targets.names: warning: line 2: the target time \"0:9.5\" is not a time M:SS.cc" -- --check "$work/targets.txt"
expect 0 out "targets.txt: 1 level, all sound, 1 warning" -- --check "$work/targets.txt"
sed '11s/x/ /' "$work/warn.txt" >"$work/warn_and_fault.txt"
expect 1 out "warn_and_fault.txt: 1 problem, 1 warning in 1 level" -- --check "$work/warn_and_fault.txt"
# A control byte is shown escaped, never raw; a file larger than the game reads is said to be cut.
head -12 "$levels_dir/maps.txt" | sed '3s/^# /#\x00/' >"$work/nul.txt"
expect 1 out "nul.txt: level 1, line 3, column 2: \"\\x00\" is not a map letter" -- --check "$work/nul.txt"
if LC_ALL=C grep -q '[[:cntrl:]]' "$work/out"; then
  echo "cli test: the checker wrote a control byte raw: $(od -c "$work/out" | head -5)" >&2
  failures=$((failures + 1))
fi
{ cat "$levels_dir/maps.txt"; head -c $((5 << 20)) /dev/zero | tr '\0' '#'; } >"$work/large.txt"
expect 1 out "large.txt: the file is larger than the game reads, and is cut at 4194304 bytes" -- --check "$work/large.txt"
expect 1 err "needs a graphical display" -- --fullscreen
expect 1 err "needs a graphical display" -- --integer-scale
expect 2 err "--record needs a value" -- --record
expect 2 err "--rules takes 1030 or mended, not \"new\"" -- --rules new
expect 2 err "--speed needs a value" -- --speed
for speed in 55 40 110 0 -50 50% "" fast; do
  expect 2 err "--speed takes 50, 60, 70, 80, 90 or 100, not \"$speed\"" -- --speed "$speed"
done
expect 1 err "needs a graphical display" -- --speed 50
expect 2 err "cannot write the recording to $work/none/run.txt: No such file or directory" -- --record "$work/none/run.txt"
expect 2 err "cannot write the trace to $work/dir: Is a directory" -- --trace "$work/dir"
# A recording whose first lines find no room is said before any window, as a later failure is after.
expect 1 err "cannot write the recording to /dev/full: No space left on device (it holds no pass)" -- --record /dev/full
# A readable level file gets as far as the display, which is not there.
expect 1 err "needs a graphical display" -- --maps "$work/levels.txt"

# Watching a recording: a script that cannot be read or holds a bad line is a bad argument, said
# with its file and line before any window; a good one gets as far as the display.
expect 2 err "$work/missing.txt:0: cannot be read (No such file or directory)" -- --watch "$work/missing.txt"
expect 2 err "--watch needs a value" -- --watch
printf '# a run\n0 down D\n7 hop\n' >"$work/bad_run.txt"
expect 2 err "$work/bad_run.txt:3: unknown command \"hop\"" -- --watch "$work/bad_run.txt"
printf '9 down D\n4 up D\n' >"$work/backwards_run.txt"
expect 2 err "$work/backwards_run.txt:2: frame 4 comes before" -- --watch "$work/backwards_run.txt"
expect 2 err "--watch plays a recording: it cannot make one" -- --watch "$work/bad_run.txt" --record "$work/r.txt"
expect 2 err "--watch and --trace name the same file" -- --watch "$work/bad_run.txt" --trace "$work/bad_run.txt"
printf '0 down D\n30 end\n' >"$work/run.txt"
expect 1 err "needs a graphical display" -- --watch "$work/run.txt" --level 2
[ ! -e "$work/r.txt" ] || { echo "cli test: a refused --watch made a recording" >&2; failures=$((failures + 1)); }

# The level editor: the file and the level are judged before any window. One past the last level
# adds a new one, and a file that does not exist is a new file (made only when saved).
expect 0 out "usage: driftle --edit FILE" -- --edit --help
expect 0 out "usage: driftle --edit FILE" -- --edit -h
expect 2 err "--edit needs a value" -- --edit
expect 2 err "unknown option --fly" -- --edit "$work/levels.txt" --fly 1
expect 2 err "$work/levels.txt has 1 level: --level takes 1 to 2" -- --edit "$work/levels.txt" --level 3
expect 2 err "$work/levels.txt has 1 level: --level takes 1 to 2" -- --edit "$work/levels.txt" --level 0
expect 2 err "--level takes a level number, not \"two\"" -- --edit "$work/levels.txt" --level two
expect 2 err "$work/dir is not a regular file" -- --edit "$work/dir"
expect 2 err "$work/missing.txt has 0 levels: --level takes 1 to 1" -- --edit "$work/missing.txt" --level 2
expect 1 err "needs a graphical display" -- --edit "$work/levels.txt" --level 2
expect 1 err "needs a graphical display" -- --edit "$work/missing.txt"
[ ! -e "$work/missing.txt" ] || { echo "cli test: the editor made a file it did not save" >&2; failures=$((failures + 1)); }

# A level code: refused with status 2 when mistyped, or when its level cannot be played; a good one
# is played (and, here, finds no display).
code=$("$replay" --level-code "$levels_dir/maps.txt" --level 2)
flag_in_air=$(printf '%s\n' '################' '#              #' '#       y      #' '#              #' \
  '#              #' '#              #' '#              #' '#              #' '#              #' \
  '#              #' '# x            #' '################')
printf '%s\n' "$flag_in_air" >"$work/air.txt"
mistyped="${code%?}$([ "${code: -1}" = 0 ] && echo 1 || echo 0)"
expect 2 err "--code: the level code does not match its check" -- --code "$mistyped"
expect 2 err "--code: character 3 \"O\" of the level code is not one it uses" -- --code "12O45"
expect 2 err "--code: the level code is empty" -- --code ""
expect 2 err "--code: the level code does not match its check" -- --code "${code:0:30}"
expect 2 err "--code: the level code is cut short" -- --code "${code:0:6}"
expect 2 err "--code: the level code is longer than any level's" -- --code "$(printf '%0601d' 0)"
expect 2 err "--code plays the level of its code: it takes no --maps" -- --code "$code" --maps "$levels_dir/maps.txt"
expect 2 err "--level 2: a level code holds one level" -- --code "$code" --level 2
expect 1 err "needs a graphical display" -- --code "$code"
expect 0 out "driftle --code CODE" -- --help

# The replay program says how to use it and its version on standard output, needing no script.
game=$replay
expect 0 out "$code" -- --level-code "$levels_dir/maps.txt" --level 2
expect 1 err "level 1: the level cannot be played, so it has no code: level 1, line 3: the flag" -- --level-code "$work/air.txt"
expect 1 err "more.txt: has no level 10" -- --level-code "$levels_dir/packs/more.txt" --level 10
expect 1 err "missing.txt: cannot be read" -- --level-code "$work/missing.txt"
expect 2 err "--level-code takes no script" -- --level-code "$levels_dir/maps.txt" "$work/run.txt"
expect 0 out "usage: driftle-replay" -- --help
expect 0 out "--max-passes N" -- -h
expect 0 out "driftle-replay $version" -- --version
expect 2 err "usage: driftle-replay" -- --fly
expect 0 out "--rules 1030|mended" -- --help
expect 2 err "--rules takes 1030 or mended, not \"classic\"" -- --rules classic "$work/run.txt"
printf '0 down D\nrules mended\n' >"$work/late_rules.txt"
expect 2 err "$work/late_rules.txt:2: \"rules\" comes once, before the first event" -- "$work/late_rules.txt"

# The sound is saved whole, as a regular file only: a device, or a link to one, is refused before the
# run and left as it was (as root, /dev/null would otherwise become a WAV file).
ln -s /dev/null "$work/null.wav"
expect 1 err "cannot write the sound to /dev/null: is a character device, not a regular file" -- --audio /dev/null "$work/run.txt"
expect 1 err "cannot write the sound to $work/null.wav: leads to /dev/null, a character device, not a regular file" -- --audio "$work/null.wav" "$work/run.txt"
if [ ! -c /dev/null ] || [ ! -L "$work/null.wav" ]; then
  echo "cli test: --audio replaced /dev/null or the link to it" >&2
  failures=$((failures + 1))
fi
# A trace is a stream, not a kept file: through a FIFO it reaches the reader whole, as it does through
# standard output.
mkfifo "$work/trace.fifo"
cat "$work/trace.fifo" >"$work/fifo.csv" &
reader=$!
timeout 20 "$replay" --trace "$work/trace.fifo" "$work/run.txt" 2>"$work/err"
fifo_status=$?
wait "$reader"
expect 0 out "frame,state,level" -- --trace - "$work/run.txt"
if [ "$fifo_status" -ne 0 ] || ! cmp -s "$work/fifo.csv" "$work/out" || [ ! -p "$work/trace.fifo" ]; then
  echo "cli test: the trace through a FIFO (status $fifo_status) differs from the one on standard output" >&2
  sed 's/^/  err: /' "$work/err" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "cli test: passed"
