#!/usr/bin/env bash
# The software centre's entry (packaging/*.metainfo.xml) passes appstreamcli validate, and each of
# its screenshots is a picture committed in this tree, at the address the metainfo gives for it: the
# addresses are the project's, which need the network, so the check validates a copy whose
# addresses lead to this tree served on this machine instead, which appstreamcli then fetches
# (--no-net validates the installed one in package_test.sh).
set -euo pipefail
source_dir=$1
metainfo=$source_dir/packaging/io.github.driftle.Driftle.metainfo.xml
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "metainfo test: $*" >&2
  exit 1
}

appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || { cat "$work/as.log" >&2; fail "the metainfo is not valid"; }
mapfile -t images < <(sed -n 's:.*<image[^>]*>\(.*\)</image>.*:\1:p' "$metainfo")
[ ${#images[@]} -ge 1 ] || fail "the metainfo shows no screenshot"

/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$source_dir" >"$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/server.log" >&2; fail "the local server did not start"; }

cp "$metainfo" "$work/local.metainfo.xml"
for url in "${images[@]}"; do
  [[ $url == https://* ]] || fail "the screenshot $url is not at an https address"
  # The file of the tree the address ends with, the longest such ending.
  path=
  rest=${url#https://}
  while [[ $rest == */* ]]; do
    rest=${rest#*/}
    [ -f "$source_dir/$rest" ] && { path=$rest; break; }
  done
  [ -n "$path" ] || fail "the screenshot $url is no file of this tree"
  [ "$(identify -format %m "$source_dir/$path")" = PNG ] || fail "the screenshot $path is not a PNG picture"
  sed -i "s|<image\([^>]*\)>${url}</image>|<image\1>http://127.0.0.1:${port}/${path}</image>|" "$work/local.metainfo.xml"
done
# Fetched, every screenshot is there; the plain http of the local copy is all it notes.
appstreamcli validate "$work/local.metainfo.xml" >"$work/local.log" 2>&1 ||
  { cat "$work/local.log" >&2; fail "appstreamcli does not find the screenshots where the metainfo says"; }
echo "metainfo test: passed"
