#!/usr/bin/env bash
# The .deb made from this build tree holds the whole game, the game runs from it as unpacked, and
# apt-get can install it on a bare Debian with nothing but Debian's archive.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/driftle_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no driftle_${version}_*.deb made: $(ls "$work/out")"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = driftle ] || fail "the package is not called driftle"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2\.0-0' <<<"$depends" || fail "Depends names no libsdl2: $depends"
grep -q 'fonts-liberation2' <<<"$depends" || fail "Depends names no font for the labels"
grep -q 'libsdl2-mixer-2\.0-0' <<<"$depends" || fail "Depends names no mixer for the sound"
twice=$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names more than once: $twice ($depends)"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in games/driftle games/driftle-replay share/driftle/maps.txt share/driftle/packs/more.txt share/driftle/packs/gales.txt \
  share/driftle/packs/gales.names share/driftle/player.png \
  share/driftle/PauseMenu/Resume_Selected.png share/driftle/sounds/jump.ogg share/driftle/sounds/music_level.ogg \
  share/applications/driftle.desktop \
  share/metainfo/io.github.driftle.Driftle.metainfo.xml share/man/man6/driftle.6.gz \
  share/man/man6/driftle-replay.6.gz share/doc/driftle/copyright share/doc/driftle/changelog.gz; do
  [ -f "$root/usr/$file" ] || fail "no /usr/$file in the package"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/driftle.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon in the package"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done
[ -z "$(find "$root/usr/share/driftle" -name '*.md')" ] || fail "the assets' developer notes are in the package"
[ ! -e "$root/usr/share/driftle/icons" ] || fail "the icons are in the package twice"
# Only what is named above and the game's assets: nothing of the build tree leaks in.
stray=$(cd "$root" && find . -type f ! -path './usr/share/driftle/*' ! -path './usr/share/icons/hicolor/*' \
  ! -path './usr/games/driftle' ! -path './usr/games/driftle-replay' ! -name 'driftle.desktop' \
  ! -name '*.metainfo.xml' ! -path './usr/share/man/man6/driftle.6.gz' \
  ! -path './usr/share/man/man6/driftle-replay.6.gz' ! -path './usr/share/doc/driftle/copyright' \
  ! -path './usr/share/doc/driftle/changelog.gz')
[ -z "$stray" ] || fail "unexpected files in the package: $stray"
! readelf -S "$root/usr/games/driftle" | grep -q '\.symtab' || fail "the packaged game is not stripped"

# Unpacked anywhere, the game finds its assets beside it and says who it is.
[ "$("$root/usr/games/driftle" --version)" = "Driftle $version" ] || fail "driftle --version from the package is wrong"
"$root/usr/games/driftle" --check "$root/usr/share/driftle/packs/more.txt" >/dev/null ||
  fail "the packaged second pack is not sound"
"$root/usr/games/driftle" --check "$root/usr/share/driftle/packs/gales.txt" >/dev/null ||
  fail "the packaged third pack is not sound"
printf '5 end\n' >"$work/script.txt"
"$root/usr/games/driftle-replay" --trace "$work/trace.csv" "$work/script.txt" ||
  fail "the packaged driftle-replay did not run"
[ "$(wc -l <"$work/trace.csv")" -eq 7 ] || fail "the packaged driftle-replay did not run six passes"
# The packaged sounds decode: six passes of the menu's music, 735 stereo samples each, after the
# WAV file's header.
"$root/usr/games/driftle-replay" --audio "$work/sound.wav" "$work/script.txt" 2>"$work/sound.err" ||
  fail "the packaged driftle-replay could not write the sound: $(cat "$work/sound.err")"
! grep -q warning "$work/sound.err" || fail "the packaged sounds did not decode: $(cat "$work/sound.err")"
[ "$(stat -c %s "$work/sound.wav")" -eq $((44 + 6 * 735 * 4)) ] || fail "the packaged run's sound is not six passes long"

# apt-get install ./driftle_*.deb on a fresh Debian 12: simulated, so it needs no root and leaves
# the machine as it is, and as if nothing at all were installed yet, so that every library the game
# needs must come from the archive's own lists rather than from what this machine happens to have.
# apt's caches are kept off: as root it would otherwise rewrite them for that empty machine.
: >"$work/nothing-installed"
apt-get --simulate -o Dir::State::status="$work/nothing-installed" -o Debug::NoLocking=1 \
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= install "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get cannot install the package on a bare Debian (or it has no package lists: tools/setup.sh fetches them)"; }
grep -q '^Inst driftle (' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt-get would not install driftle"; }
! grep -E '^(Remv|E:)' "$work/apt.log" >&2 || fail "installing the package removes or breaks something"
# On a machine with nothing, everything that satisfies the dependencies is on this list: all of it
# must be Debian's.
stray=$(awk '/^Inst / && $2 != "driftle" && !/[( ]Debian(-Security)?:/' "$work/apt.log")
[ -z "$stray" ] || fail "packages from outside Debian's archive would be installed: $stray"

# The history's newest entry is this version, of the day the metainfo gives its release.
changelog=$work/changelog
gzip -dc "$root/usr/share/doc/driftle/changelog.gz" >"$changelog"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version: $(dpkg-parsechangelog -l "$changelog" -S Version)"
metainfo=$root/usr/share/metainfo/io.github.driftle.Driftle.metainfo.xml
release=$(grep -o '<release [^>]*>' "$metainfo" | head -1)
[[ $release == *"version=\"$version\""* ]] || fail "the metainfo's newest release is not $version: $release"
day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
[[ $release == *"date=\"$day\""* ]] || fail "the metainfo's release ($release) is not of the changelog's day, $day"

desktop-file-validate "$root/usr/share/applications/driftle.desktop" || fail "the desktop file is not valid"
# The menu entry's Exec names the packaged game, found on the path as Debian gives it to a session.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/driftle.desktop")
command=${exec_line%% *}
found=
for place in "$command" /usr/local/bin/"$command" /usr/bin/"$command" /bin/"$command" \
  /usr/local/games/"$command" /usr/games/"$command"; do
  [[ $place == /* && -x $root$place ]] && { found=$place; break; }
done
[ "$found" = /usr/games/driftle ] || fail "the desktop entry's Exec=$exec_line is not the packaged game"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.driftle.Driftle.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "the metainfo is not valid"; }
echo "package test: passed"
