#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS seconds, all at once, each on a fresh copy of its
# committed corpus so the tree stays clean. Fails when any finds a crash, a leak, a timeout or an
# allocation past the memory limit; what it found is kept in BUILD_DIR/fuzz-artifacts/.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=(maps scripts png)

# An input is a few kilobytes and takes milliseconds: ten seconds or 512 MB for one is a fault.
fuzz_options=(-max_total_time="$seconds" -rss_limit_mb=512 -timeout=10 -print_final_stats=1)

pids=()
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp -R "$source_dir/corpus/$target/." "$corpus/"
  echo "fuzz: $target for $seconds s, log in $build/fuzz-$target.log" >&2
  "$build/fuzz/fuzz_$target" "${fuzz_options[@]}" -artifact_prefix="$artifacts/" "$corpus" \
    >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    failed+=("$target")
  fi
  echo "--- fuzz_$target:" >&2
  grep -aE '^(Done|stat::|#[0-9]+[[:space:]]+DONE)' "$build/fuzz-$target.log" >&2 || true
done

if [ ${#failed[@]} -ne 0 ]; then
  for target in "${failed[@]}"; do
    echo "fuzz: fuzz_$target found a fault (whole report in $build/fuzz-$target.log):" >&2
    grep -aE 'ERROR: |SUMMARY: |Test unit written to' "$build/fuzz-$target.log" >&2 || true
  done
  exit 1
fi
echo "fuzz: nothing found. To keep the inputs that add coverage:" >&2
echo "  $build/fuzz/fuzz_NAME -merge=1 fuzz/corpus/NAME $build/fuzz-corpus/NAME" >&2
