# Builds for the browser with Debian's emscripten: its own toolchain file, found where the
# package puts it (EMSCRIPTEN_ROOT overrides), so the `web` preset needs no emcmake wrapper.
# Programs are .js files with their .wasm beside them; tests run them under node.
if(NOT EMSCRIPTEN_ROOT)
  set(EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
if(NOT EXISTS ${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "No Emscripten toolchain under ${EMSCRIPTEN_ROOT} (apt-get install emscripten)")
endif()
include(${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The link runs Emscripten's JavaScript tools under node, and they need Debian's acorn from
# /usr/share/nodejs: Debian's own node looks there, a node installed another way does not.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
