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
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
# The page and the data are inputs of the link: a change to either links again.
set_property(TARGET driftle APPEND PROPERTY LINK_DEPENDS ${driftle_web_page})
file(GLOB_RECURSE driftle_web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET driftle APPEND PROPERTY LINK_DEPENDS ${driftle_web_assets})
