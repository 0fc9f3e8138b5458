#!/usr/bin/env bash
# A program's manual page and its --help name the same options: each option --help names is in the
# page's synopsis and has an entry of its own under OPTIONS, and the page names no option the
# program does not have. The page's header carries the version the program says it is.
# Usage: manual_page_test.sh PAGE PROGRAM [WORD...], where each WORD is asked --help after it too
# (driftle --edit --help).
set -euo pipefail
page=$1
program=$2
shift 2
name=$(basename "$page")
fail() {
  echo "manual page test ($name): $*" >&2
  exit 1
}

# The options a text names, one a line: --long ones, and short ones standing alone (-h).
options_in() {
  grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]*//' |
    grep -vxE -- '-[[:alpha:]][[:alnum:]-]+' | sort -u
}
# The page's text as a reader sees it, near enough: roff's escaped hyphens as hyphens, no font
# changes. Section NAME of the page, its lines up to the next section.
section() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page" | awk -v name="$1" '
    /^\.SH / { inside = ($0 == ".SH " name); next }
    inside'
}
# The options named by the entries' headings under OPTIONS: each line after a .TP.
entries() {
  section OPTIONS | awk 'heading { print; heading = 0 } /^\.TP/ { heading = 1 }' | options_in
}

help=$("$program" --help) || fail "$program --help failed"
for word in "$@"; do
  help+=$'\n'$("$program" "$word" --help) || fail "$program $word --help failed"
done
# The usage lines and the options' own lines, which start with a space; not the prose between them,
# which may name another program's options (driftle --record).
from_help=$(grep -E '^(usage:| )' <<<"$help" | options_in)
[ -n "$from_help" ] || fail "$program --help names no option"
in_synopsis=$(section SYNOPSIS | options_in)
in_entries=$(entries)

missing_synopsis=$(comm -23 <(echo "$from_help") <(echo "$in_synopsis"))
[ -z "$missing_synopsis" ] || fail "the synopsis lacks what --help names: $(tr '\n' ' ' <<<"$missing_synopsis")"
missing_entries=$(comm -23 <(echo "$from_help") <(echo "$in_entries"))
[ -z "$missing_entries" ] || fail "OPTIONS has no entry for what --help names: $(tr '\n' ' ' <<<"$missing_entries")"
unknown=$(comm -13 <(echo "$from_help") <(sort -u <(echo "$in_synopsis") <(echo "$in_entries")))
[ -z "$unknown" ] || fail "the page names options --help does not: $(tr '\n' ' ' <<<"$unknown")"

version=$("$program" --version) || fail "$program --version failed"
version=${version##* }
grep -qE "^\.TH [^ ]+ 6 [0-9]+ \"Driftle ${version//./\\.}\"" "$page" ||
  fail "the page's header is not of version $version: $(grep '^\.TH' "$page")"
echo "manual page test ($name): passed"
