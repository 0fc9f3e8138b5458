#!/usr/bin/env bash
# Installed under a prefix, the programs find their assets in share/driftle by themselves.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/share/driftle/maps.txt" ] || { echo "install test: no maps.txt installed" >&2; exit 1; }
[ -f "$prefix/share/driftle/PauseMenu/Resume_Selected.png" ] || { echo "install test: no pause menu images" >&2; exit 1; }
printf '5 end\n' >"$prefix/script.txt"
"$prefix/bin/driftle-replay" --trace "$prefix/trace.csv" "$prefix/script.txt"
[ "$(wc -l <"$prefix/trace.csv")" -eq 7 ] || { echo "install test: expected six passes" >&2; exit 1; }
echo "install test: passed"
