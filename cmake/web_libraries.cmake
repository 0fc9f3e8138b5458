# SDL2, its libraries and the INI parser as tools/web_deps.sh builds them for WebAssembly (static, in the prefix
# tools/web_build.sh names), under the target name the desktop's pkg-config gives them.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
# The INI parser, built from Debian's source of it as a plain static library.
add_library(PkgConfig::INIH STATIC IMPORTED)
set_target_properties(PkgConfig::INIH PROPERTIES IMPORTED_LOCATION ${CMAKE_FIND_ROOT_PATH}/lib/libinih.a
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_FIND_ROOT_PATH}/include)
# What Debian's emscripten lacks of C++20 and the game uses.
add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_CURRENT_LIST_DIR}/web_bit_cast.h>")
