#!/usr/bin/env bash
# make lint: clang-format 14 checks the layout of every C++ file of the tree, then clang-tidy 14
# (.clang-tidy) every .cpp file the build compiles. Runs both, and fails if either finds anything.
# Usage: tools/lint.sh BUILD_DIR JOBS
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
folders=(platform gameplay ui level game editor progress settings replay app tools tests bench fuzz web)

status=0
# The fuzz corpora hold inputs, not sources, whatever their names.
mapfile -t files < <(find "${folders[@]}" -path fuzz/corpus -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
echo "lint: clang-format on ${#files[@]} files" >&2
clang-format-14 --dry-run -Werror "${files[@]}" || status=1

if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
# Only the tree's own .cpp files, by their absolute paths as the build names them.
root=$(pwd | sed 's/[][\\.*^$+?(){}|]/\\&/g')
pattern="^$root/($(
  IFS='|'
  echo "${folders[*]}"
))/.*\\.cpp\$"
echo "lint: clang-tidy with $jobs job$([ "$jobs" -eq 1 ] || echo s)" >&2
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$jobs" -quiet "$pattern" || status=1

if [ "$status" -ne 0 ]; then
  echo "lint: failed" >&2
fi
exit "$status"
