# SDL2 and its libraries as web/deps.sh builds them for WebAssembly (static, in the prefix
# web/build.sh names), under the target name the desktop's pkg-config gives them.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
# libinih's one call the game makes, read as the library reads (web/inih/): the mirror the web build
# draws on has no source of the library.
add_library(driftle_web_inih STATIC ${PROJECT_SOURCE_DIR}/web/inih/ini_stream.cpp ${PROJECT_SOURCE_DIR}/web/inih/ini.cpp)
target_include_directories(driftle_web_inih PUBLIC ${PROJECT_SOURCE_DIR}/web/inih PRIVATE ${PROJECT_SOURCE_DIR})
add_library(PkgConfig::INIH ALIAS driftle_web_inih)
# What Debian's emscripten lacks of C++20 and the game uses.
add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_CURRENT_LIST_DIR}/bit_cast.h>")
