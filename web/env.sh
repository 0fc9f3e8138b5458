# Sourced by the web build's scripts: how Debian's emscripten is run here. Needs DEPS, the folder
# of the web build's dependencies.

# A cache of our own, copied from Debian's frozen one: emcc writes into its cache (the libraries
# it builds on first use), which the frozen one refuses.
export EM_CACHE="$DEPS/cache"
export EM_FROZEN_CACHE=
# emcc's own scripts want the system's Python and the JavaScript packages Debian installs.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
# The game's own builds of SDL and its libraries; the cache's sysroot maps SDL2 to emscripten's
# port, which would download it.
export WEB_PREFIX="$DEPS/prefix"

web_cache() {
    if [ ! -f "$EM_CACHE/.copied" ]; then
        rm -rf "$EM_CACHE"
        mkdir -p "$(dirname "$EM_CACHE")"
        cp -a /usr/share/emscripten/cache "$EM_CACHE"
        # The sysroot's config for SDL2 names the port: ours is found first, but none should be
        # found by mistake.
        rm -rf "$EM_CACHE/sysroot/lib/cmake/SDL2"
        touch "$EM_CACHE/.copied"
    fi
}
