#!/usr/bin/env bash
# The renderer a real window under Xvfb starts with. --renderer software shows the main menu through
# SDL's software renderer without trying the accelerated one first, and so does the automatic choice
# on a machine without a graphics device: no OpenGL library is loaded (on a machine without a GPU
# that try alone cost most of start-up and some 70 MB).
set -euo pipefail
game=$1
closer=$2

test_name="software renderer test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

cases=("--renderer software")
if ! ls /dev/dri/card* /dev/dri/renderD* /dev/nvidia0 >/dev/null 2>&1; then
    cases+=("")  # the automatic choice, where no GPU can be there to accelerate it
fi
for options in "${cases[@]}"; do
    # shellcheck disable=SC2086  # the options are words
    "$game" $options 2>"$work/stderr" &
    pid=$!
    id=$(game_window --class driftle) || fail "no window appeared with '$options'"
    wait_for 424 430 D02828 || fail "the main menu with Start selected did not show (got $(pixel 424 430))"
    gl=$(grep -oE '/[^ ]*/(lib(GL|GLX|EGL)[^/ ]*\.so[^ ]*|dri/[^ ]*)' "/proc/$pid/maps" | sort -u || true)
    [ -z "$gl" ] || fail "'$options' loaded OpenGL: $gl"

    "$closer" "$id"
    wait_for_exit "after its window was closed"
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
done
