#!/usr/bin/env bash
# Builds what the web version links, for WebAssembly, from Debian's own sources (apt-get source):
# SDL2, freetype, SDL2_ttf, SDL2_image (its built-in PNG decoder) and SDL2_mixer (its built-in
# Ogg Vorbis decoder), static, into DEPS/prefix. Only what the game uses: every subsystem and
# format it does not is left out, which also keeps SDL's configure short.
# usage: web/deps.sh DEPS [JOBS]
set -euo pipefail

DEPS="$(realpath -m "${1:?usage: web_deps.sh DEPS [JOBS]}")"
JOBS="${2:-$(nproc)}"
# shellcheck source=web/env.sh
. "$(dirname "$0")/env.sh"

web_cache
rm -rf "$DEPS/src" "$DEPS/build" "$WEB_PREFIX"
mkdir -p "$DEPS/src" "$DEPS/build" "$DEPS/logs" "$WEB_PREFIX"

cd "$DEPS/src"
apt-get source -qq libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer 2>&1 |
    grep -v "unsandboxed as root" || true

source_of() {
    find "$DEPS/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

# SDL_imageConfig asks for libjpeg and libpng whenever JPEG and PNG are on, though the stb
# backend reads both without them.
sed -i 's/^if(SDL2IMAGE_\(JPG\|PNG\) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$(source_of libsdl2-image)/SDL2_imageConfig.cmake.in"

build() {
    local name="$1"
    shift
    emcmake cmake -S "$(source_of "$name")" -B "$DEPS/build/$name" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/logs/$name.log" 2>&1 ||
        { tail -n 40 "$DEPS/logs/$name.log"; exit 1; }
    cmake --build "$DEPS/build/$name" -j"$JOBS" >>"$DEPS/logs/$name.log" 2>&1 ||
        { tail -n 40 "$DEPS/logs/$name.log"; exit 1; }
    cmake --install "$DEPS/build/$name" >>"$DEPS/logs/$name.log" 2>&1
    echo "web deps: $name built" >&2
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_ATOMIC=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_FILESYSTEM=ON -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_VULKAN=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF

# The build trees and sources are only needed again when the recipe changes.
rm -rf "$DEPS/src" "$DEPS/build"
