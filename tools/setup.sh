#!/usr/bin/env bash
# Installs the Debian packages the game, its tests, lint, benchmarks and its .deb need (with --assets,
# also what tools/make_assets.py and tools/make_sounds.py need; with --fuzz, clang and its libFuzzer for make fuzz;
# with --web, emscripten, Chromium and the archive's source packages for make web); does
# nothing when all are present. Runs apt-get as root, or through sudo.
set -euo pipefail

# xfonts-base: the core fonts an X server draws message boxes with; Xvfb has none of its own.
# dpkg-dev: dpkg-shlibdeps, which finds the .deb's dependencies; desktop-file-utils and appstream
# check the desktop entry and the metainfo that the package installs, and lintian the .deb itself.
# openbox: a light window manager that keeps to the EWMH, so the window tests can go fullscreen and
# minimise under Xvfb.
# gettext: msgfmt compiles the catalogues of po/, xgettext and msgmerge make po/driftle.pot (make pot).
# clang-format and clang-tidy (14 on Debian 12): make lint. libinih-dev: the reader of the player's
# profile and settings.
packages=(
  cmake g++ make pkg-config clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev fonts-liberation2
  libinih-dev gettext
  libgtest-dev libbenchmark-dev
  xvfb xfonts-base xdotool x11-utils imagemagick openbox
  dpkg-dev desktop-file-utils appstream lintian
)
for option in "$@"; do
  case "$option" in
    --assets) packages+=(python3 python3-pil python3-numpy vorbis-tools fonts-liberation2) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # The web build compiles SDL and its libraries from Debian's own sources (apt-get source, which
    # dpkg-dev unpacks); its tests drive Chromium over the DevTools protocol.
    --web)
      packages+=(emscripten chromium python3-websocket dpkg-dev xz-utils fonts-liberation2)
      web=1
      ;;
    *)
      echo "setup: unknown option $option (--assets, --fuzz, --web)" >&2
      exit 2
      ;;
  esac
done

web=${web:-0}
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# The package test resolves the .deb's dependencies against the archive's package lists, which a
# machine set up from an image may have had cleaned away.
have_lists() {
  # shellcheck disable=SC2016  # $(FILENAME) is apt's own placeholder
  apt-get indextargets --format '$(FILENAME)' 'Created-By: Packages' | while read -r list; do
    compgen -G "$list*"
  done | grep -q .
}
# apt-get source needs the archive's source lists: a deb-src entry for the Debian archive the
# machine installs from.
have_sources() {
  # shellcheck disable=SC2016  # $(FILENAME) is apt's own placeholder
  apt-get indextargets --format '$(FILENAME)' 'Created-By: Sources' | while read -r list; do
    compgen -G "$list*"
  done | grep -q .
}
source_entry=/etc/apt/sources.list.d/driftle-sources.sources
if [ ${#missing[@]} -eq 0 ] && have_lists && { [ "$web" -eq 0 ] || have_sources; }; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages or apt's package lists are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
if [ "$web" -eq 1 ] && ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "setup: adding the Debian archive's source packages ($source_entry)" >&2
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | "${as_root[@]}" tee "$source_entry" >/dev/null
fi
"${as_root[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
