#!/usr/bin/env bash
# The game installed under a prefix, started as a desktop starts it, by its desktop entry's Exec
# found on the path where Debian has games (PREFIX/games): it is the installed program, its window
# carries the icon the install put in the hicolor theme (the only copy installed), its main menu
# shows from the installed assets, and the close box ends it with status 0.
set -euo pipefail
build=$1
closer=$2

test_name="installed window test"
# shellcheck source=tests/under_xvfb.sh
source "$(dirname "$0")/under_xvfb.sh" "$@"
# shellcheck source=tests/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ ! -e "$prefix/share/driftle/icons" ] || fail "the icons are installed among the assets too"
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/driftle.desktop")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec"
# shellcheck disable=SC2086  # the Exec line is words, as a desktop splits it
PATH="$prefix/bin:$prefix/games:/usr/bin:/bin" $exec_line 2>"$work/stderr" &
pid=$!
id=$(game_window --class driftle) || fail "no window appeared"
[ "$(readlink "/proc/$pid/exe")" = "$prefix/games/driftle" ] ||
  fail "Exec=$exec_line started $(readlink "/proc/$pid/exe"), not the installed game"
has_icon() { xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (64 x 64)'; }
eventually has_icon || fail "the installed game's window has no 64x64 icon"
wait_for 424 430 D02828 || fail "the main menu with Start selected did not show (got $(pixel 424 430))"
! grep -q 'window icon' "$work/stderr" || fail "the installed game's icon did not load"

"$closer" "$id"
wait_for_exit "after its window was closed"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "$test_name: passed"
