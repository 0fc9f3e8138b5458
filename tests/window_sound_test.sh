#!/usr/bin/env bash
# The game's sound in a real window under Xvfb, on SDL's disk driver, which writes what the device
# would play to a file: the main menu's music is heard, M silences everything and brings it back
# (and says so on the screen), a minimised window is silent, --mute starts silent; what the device
# plays is our own mixer's, sample for sample as driftle-replay records it; and with no sound device
# at all the game says so once and plays in silence.
set -euo pipefail
game=$1
closer=$2
replay=$3

test_name="sound test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"
start_window_manager

sound=$work/sound.raw
# The device is given 44,100 frames of two 16-bit samples a second, as the disk driver writes them;
# the mixer hands it 1024 frames at a time, so what it mixed before a change the game took is no
# more than a few of those.
second=$((44100 * 4))
mixed=$((4 * 1024 * 4))
# The loudness (root mean square) of the 16-bit samples the device was given between two sizes of
# the file.
loudness() {  # FROM TO
  python3 - "$sound" "$1" "$2" <<'PY'
import array, math, sys
with open(sys.argv[1], "rb") as f:
    f.seek(int(sys.argv[2]) // 4 * 4)
    data = f.read((int(sys.argv[3]) - int(sys.argv[2])) // 4 * 4)
samples = array.array("h", data)
print(int(math.sqrt(sum(s * s for s in samples) / len(samples))) if samples else -1)
PY
}
size() { stat -c %s "$sound" 2>/dev/null || echo 0; }
grown_to() { [ "$(size)" -ge "$1" ]; }
# The loudness of the next second the device is given once what it was mixed before now is played:
# now is once the game has taken a change. -1 if the device is given no more.
next_second() {
  local from
  from=$(($(size) + mixed))
  eventually grown_to $((from + second)) || { echo -1; return; }
  loudness "$from" $((from + second))
}
# Where, from FROM on, the device is first given a whole second of silence; -1 if nowhere in the
# next WITHIN bytes. Nothing on the screen shows that a minimised game took the change: only what
# it plays does.
silence_from() {  # FROM WITHIN
  eventually grown_to $(($1 + $2 + second)) || { echo -1; return; }
  python3 - "$sound" "$1" "$2" "$second" <<'PY'
import array, sys
path, start, within, second = sys.argv[1], int(sys.argv[2]) // 4 * 4, int(sys.argv[3]), int(sys.argv[4])
with open(path, "rb") as f:
    f.seek(start)
    samples = array.array("h", f.read(within + second))
frames, quiet = len(samples) // 2, 0
for frame in range(frames):
    quiet = quiet + 1 if samples[2 * frame] == 0 and samples[2 * frame + 1] == 0 else 0
    if quiet == second // 4:
        print(start + (frame + 1 - quiet) * 4)
        break
else:
    print(-1)
PY
}
heard() { [ "$1" -gt 200 ]; }
focus() { xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"; }
corner() { shot && convert "$work/shot.png" -crop 184x36+824+16 +repage rgb:- | md5sum; }
corner_is() { [ "$(corner)" = "$1" ]; }
corner_is_not() { [ "$(corner)" != "$1" ]; }

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound "$game" 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^Driftle ') || fail "no window appeared"
focus
wait_near 424 430 D02828 || fail "the main menu did not show"
level=$(next_second)
heard "$level" || fail "the main menu's music is not heard (loudness $level)"
! grep -q warning "$work/stderr" || fail "a warning with a sound device there"

# From the theme's first sound on, the device was given the main menu's sound as driftle-replay
# records it at the same volumes: one mixer, limiter and all, for the window and the recording.
printf '300 end\n' >"$work/menu.txt"
"$replay" --audio "$work/menu.wav" "$work/menu.txt" 2>"$work/replay.err" ||
  fail "driftle-replay did not record the menu: $(cat "$work/replay.err")"
same=$(python3 - "$sound" "$work/menu.wav" "$second" <<'PY'
import array, sys
def frames(path, skip):
    with open(path, "rb") as f:
        f.seek(skip)
        data = f.read()
    samples = array.array("h", data[: len(data) // 4 * 4])
    pairs = list(zip(samples[0::2], samples[1::2]))
    first = next((i for i, p in enumerate(pairs) if p != (0, 0)), len(pairs))
    return pairs[first:]
device, recording = frames(sys.argv[1], 0), frames(sys.argv[2], 44)
wanted = int(sys.argv[3]) // 4
if min(len(device), len(recording)) < wanted:
    print("only %d frames of the device's and %d of the recording's" % (len(device), len(recording)))
else:
    diff = next((i for i in range(wanted) if device[i] != recording[i]), -1)
    print("same" if diff < 0 else "frame %d: the device's %s, the recording's %s" % (diff, device[diff], recording[diff]))
PY
)
[ "$same" = same ] || fail "the device did not play the recording's mix: $same"

# M, taken once the corner shows it: silent; M again, once the corner shows that: heard again.
before=$(corner)
press m
eventually corner_is_not "$before" || fail "M is not shown on the screen"
muted=$(corner)
level=$(next_second)
[ "$level" -eq 0 ] || fail "M did not silence the game (loudness $level)"
press m
eventually corner_is_not "$muted" || fail "M again is not shown on the screen"
level=$(next_second)
heard "$level" || fail "M again did not bring the sound back (loudness $level)"
eventually corner_is "$before" || fail "the word of M stays on the screen"

# Minimised, the device is given silence within a second of sound, for a whole second.
from=$(size)
xdotool windowminimize --sync "$id" || fail "xdotool could not minimise the window"
quiet=$(silence_from "$from" "$second")
[ "$quiet" -ge 0 ] || fail "heard while minimised (loudness $(loudness "$from" $((from + 2 * second))) after it)"
# Restored, it is heard again once its menu is drawn.
focus
wait_near 424 430 D02828 || fail "the main menu is not drawn again once restored"
level=$(next_second)
heard "$level" || fail "not heard again once restored (loudness $level)"
"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# --mute: silent from the start.
rm -f "$sound"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound "$game" --mute 2>"$work/stderr" &
pid=$!
id=$(game_window --name '^Driftle ') || fail "no window appeared with --mute"
wait_near 424 430 D02828 || fail "the main menu did not show with --mute"
# Silent from the first sample to a second past the menu.
to=$(($(size) + mixed + second))
eventually grown_to "$to" || fail "the sound device was given nothing with --mute"
level=$(loudness 0 "$to")
[ "$level" -eq 0 ] || fail "--mute is heard (loudness $level)"
"$closer" "$id"
wait_for_exit "with --mute after its window was closed"

# No sound device: one warning, and the game plays on in silence.
for driver in no-such-driver alsa; do
  SDL_AUDIODRIVER=$driver AUDIODEV=$work/no-such-device "$game" 2>"$work/stderr" &
  pid=$!
  id=$(game_window --name '^Driftle ') || fail "no window appeared without a sound device ($driver)"
  focus
  wait_near 424 430 D02828 || fail "the main menu did not show without a sound device ($driver)"
  enter_first_level 20 400
  "$closer" "$id"
  wait_for_exit "without a sound device ($driver) after its window was closed"
  [ "$status" -eq 0 ] || fail "without a sound device ($driver) the game ended with status $status"
  # (A sanitizer build adds its own report after the game's lines.)
  [ "$(grep -c '^driftle' "$work/stderr")" -eq 1 ] && grep -q '^driftle: warning: no sound device' "$work/stderr" ||
    fail "without a sound device ($driver), not one warning: $(cat "$work/stderr")"
done
echo "sound test: passed"
