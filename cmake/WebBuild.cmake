# Flags of the browser build (preset web), for every target of that build. No threads: shared
# memory would need a cross-origin-isolated page, so a program renders the song on its calling
# thread (platform/web/thread.cpp) and the fast render's pool finds one hardware thread; the page
# renders its two channels in two Web Workers, a program each (web/).
# The song's buffers are static (MusBuf and the fast render's note stores, about 100 MB), and so
# are the page's other tables (about 270 MB in all), so the memory starts large enough and never
# grows; the stack holds the render's per-thread blocks.
# Exceptions stay off, as Emscripten has them by default: nothing throws at run time.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/WebBuild.cmake is for the Emscripten toolchain (preset web)")
endif()

# Debian's Emscripten has a C++ library older than the compiler: the little of C++20 it lacks
# comes from web/compat, included first in every C++ source.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/web/compat/bit_cast.h>)

option(TARVAXEN_WASM_SIMD "Let the portable kernel's vectors compile to WebAssembly SIMD" ON)
if(TARVAXEN_WASM_SIMD)
  add_compile_options(-msimd128)
endif()

add_link_options(-sINITIAL_MEMORY=320MB -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=5MB
                 -sEXIT_RUNTIME=1)
