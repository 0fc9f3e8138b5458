#!/usr/bin/env bash
# Every language's catalogue is complete: msgfmt --statistics counts no untranslated and no fuzzy
# message, and none of the texts the game marks is missing from it.
# Usage: catalogues_test.sh SOURCE_DIR LANGUAGE...
set -euo pipefail
source=$1
shift
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrLater --keyword=TrCount:1,2 -o "$work/marked.pot" \
  $(cd "$source" && ls platform/*.cpp platform/*.h ui/*.cpp ui/*.h gameplay/*.cpp level/*.cpp level/*.h game/*.cpp \
    game/*.h editor/*.cpp editor/*.h progress/*.cpp progress/*.h settings/*.cpp settings/*.h replay/*.cpp \
    replay/*.h app/*.cpp app/*.h tools/replay/*.cpp | sed "s|^|$source/|")
for language in "$@"; do
  statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$source/po/$language.po" 2>&1)
  if [[ $statistics == *untranslated* || $statistics == *fuzzy* ]]; then
    echo "FAIL: po/$language.po is not complete: $statistics"
    failed=1
  fi
  # A text marked in the code but absent from the catalogue would show in English.
  missing=$(msgcmp --use-untranslated "$source/po/$language.po" "$work/marked.pot" 2>&1) || {
    echo "FAIL: po/$language.po lacks texts the game shows (make pot):"
    echo "$missing" | head -20
    failed=1
  }
done
exit $failed
