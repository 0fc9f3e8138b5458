#!/usr/bin/env bash
# make web: the game for the browser in build-web/ (index.html, .js, .wasm, .data, and beside them
# the service worker sw.js, the manifest and the icons that keep it offline and installable). What
# it links is built first from Debian's sources into build-web-deps/, once, and again only when the
# recipe (web/deps.sh, web/env.sh) changes.
# usage: web/build.sh BUILD DEPS JOBS [WERROR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-web}"
DEPS="$(realpath -m "${2:-build-web-deps}")"
JOBS="${3:-$(nproc)}"
WERROR="${4:-ON}"
# shellcheck source=web/env.sh
. web/env.sh

recipe="$(cat web/deps.sh web/env.sh | sha256sum | cut -d' ' -f1)"
if [ "$(cat "$DEPS/recipe" 2>/dev/null)" != "$recipe" ]; then
    echo "web: building SDL2, freetype, SDL2_ttf, SDL2_image and SDL2_mixer for WebAssembly into $DEPS" >&2
    rm -f "$DEPS/recipe"
    start=$SECONDS
    web/deps.sh "$DEPS" "$JOBS"
    echo "$recipe" >"$DEPS/recipe"
    echo "web: the libraries took $((SECONDS - start)) s" >&2
fi
web_cache

start=$SECONDS
emcmake cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DDRIFTLE_TESTS=OFF -DDRIFTLE_BENCH=OFF \
    -DDRIFTLE_WERROR="$WERROR" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target driftle driftle_page
echo "web: the game took $((SECONDS - start)) s; $BUILD/index.html is the page (make web-run serves it)" >&2
