#!/usr/bin/env bash
# lintian, Debian's own check of a package, finds nothing to say against the .deb made from this
# build tree: no error and no warning (what it only notes, lintian -I shows). Skipped (status 77)
# where lintian is not installed; tools/setup.sh installs it.
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "lintian test: skipped, lintian is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "lintian test: cpack failed" >&2; exit 1; }
debs=("$work"/out/driftle_*.deb)
[ -f "${debs[0]}" ] || { echo "lintian test: no .deb made" >&2; exit 1; }
# Every tag of a warning or worse fails, each said with lintian's reason.
if ! lintian --fail-on error,warning --info --no-tag-display-limit "${debs[0]}" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  echo "lintian test: lintian finds fault with the package" >&2
  exit 1
fi
echo "lintian test: passed"
