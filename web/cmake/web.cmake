# The game as a web page (make web): index.html (web/shell.html), index.js, index.wasm and
# index.data, which holds the assets at /assets and the bundled fonts at /fonts.
#
# The game's own loop runs unchanged under ASYNCIFY, which lets the end of every pass hand the
# page back to the browser and carry on where it was: emscripten_set_main_loop would need the
# loop of every screen (game, editor, level select) turned inside out into a callback per pass.
set_target_properties(driftle PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Liberation Sans, which fontconfig gives the desktop game for the face it names.
set(driftle_web_fonts /usr/share/fonts/truetype/liberation2)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
foreach(face LiberationSans-Bold LiberationSans-Regular)
  configure_file(${driftle_web_fonts}/${face}.ttf ${CMAKE_BINARY_DIR}/fonts/${face}.ttf COPYONLY)
endforeach()

set(driftle_web_page ${CMAKE_SOURCE_DIR}/web/shell.html)
target_link_options(driftle PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
  # SDL's sound calls two functions of emscripten's from the page's side, which emscripten's own
  # port of SDL would bring in; a file names them, as a $ would not pass CMake and make unharmed.
  @${CMAKE_CURRENT_LIST_DIR}/library_funcs.rsp
  # Debian's emcc fails minifying the page.
  -sMINIFY_HTML=0
  --shell-file ${driftle_web_page}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md"
  "SHELL:--exclude-file *icons*"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@/locale")
# The page speaks the browser's language from the catalogues built beside it.
add_dependencies(driftle driftle_catalogues)
set_property(TARGET driftle APPEND PROPERTY LINK_DEPENDS ${driftle_catalogues})
# The page and the data are inputs of the link: a change to either links again.
set_property(TARGET driftle APPEND PROPERTY LINK_DEPENDS ${driftle_web_page})
file(GLOB_RECURSE driftle_web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET driftle APPEND PROPERTY LINK_DEPENDS ${driftle_web_assets})

# What makes the page installable and keeps it for a visit with no server, beside index.html: the
# favicon and the two icons an installed page shows, from the game's own icons (each size below 256
# is drawn for itself; the larger ones are scaled from the 256 one), its manifest, and the service
# worker that keeps all these files, stamped with their hashes (web/page_files.py). ImageMagick
# writes no date into a PNG told so: the same bytes on every build.
find_program(DRIFTLE_CONVERT convert REQUIRED)
find_program(DRIFTLE_PYTHON python3 REQUIRED)
set(driftle_icons ${CMAKE_SOURCE_DIR}/assets/icons/hicolor)
set(driftle_page_files)
foreach(size 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/driftle-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND ${DRIFTLE_CONVERT} ${driftle_icons}/256x256/apps/driftle.png -resize ${size}x${size} -strip
      -define png:exclude-chunks=date,time PNG32:${icon}
    DEPENDS ${driftle_icons}/256x256/apps/driftle.png VERBATIM)
  list(APPEND driftle_page_files ${icon})
endforeach()
set(driftle_favicon_sizes)
foreach(size 16 32 48)
  list(APPEND driftle_favicon_sizes ${driftle_icons}/${size}x${size}/apps/driftle.png)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/favicon.ico
  COMMAND ${DRIFTLE_CONVERT} ${driftle_favicon_sizes} ${CMAKE_BINARY_DIR}/favicon.ico
  DEPENDS ${driftle_favicon_sizes} VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest
  DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest VERBATIM)
list(APPEND driftle_page_files ${CMAKE_BINARY_DIR}/favicon.ico ${CMAKE_BINARY_DIR}/manifest.webmanifest)
# Stamped again whenever the game links (index.html, .js, .wasm and .data are its outputs).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${DRIFTLE_PYTHON} ${CMAKE_SOURCE_DIR}/web/page_files.py worker ${CMAKE_BINARY_DIR}
  DEPENDS driftle ${driftle_page_files} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/page_files.py
  VERBATIM)
add_custom_target(driftle_page ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
