# tarvaxen_embed_shaders(TARGET FILES a.frag ... [MINIFIED] [SUFFIX s] [PRELUDE p.frag]):
# compiles each shader file into TARGET as one zero-terminated constant string
# `extern const char <stem>_frag<s>[]`, regenerated when the file changes. MINIFIED, and every
# shader of the small Windows build (TARVAXEN_SIZE), embeds the text as cmake/glsl_minify.py
# shrinks it. PRELUDE puts that file's text first; every shader of the GL ES layer
# (TARVAXEN_GLES) has gl/es/prelude.frag there, which makes it GLSL ES 3.00.
function(tarvaxen_embed_shaders target)
  cmake_parse_arguments(ARG "MINIFIED" "SUFFIX;PRELUDE" "FILES" ${ARGN})
  set(prelude "")
  if(TARVAXEN_GLES AND NOT ARG_PRELUDE)
    set(ARG_PRELUDE ${PROJECT_SOURCE_DIR}/gl/es/prelude.frag)
  endif()
  if(ARG_PRELUDE)
    get_filename_component(prelude ${ARG_PRELUDE} ABSOLUTE)
  endif()
  set(minify "")
  if(ARG_MINIFIED OR TARVAXEN_SIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(minify ${PROJECT_SOURCE_DIR}/cmake/glsl_minify.py)
  endif()
  foreach(frag IN LISTS ARG_FILES)
    get_filename_component(stem ${frag} NAME_WE)
    get_filename_component(abs ${frag} ABSOLUTE)
    set(name ${stem}_frag${ARG_SUFFIX})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/shaders/${name}.cpp)
    set(text ${abs})
    if(minify)
      set(text ${CMAKE_CURRENT_BINARY_DIR}/shaders/${name}.min.frag)
      add_custom_command(
        OUTPUT ${text}
        COMMAND Python3::Interpreter ${minify} ${abs} ${text}
        DEPENDS ${abs} ${minify}
        COMMENT "Minifying shader ${stem}.frag"
        VERBATIM)
    endif()
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${text} -DOUT=${out} -DNAME=${name} -DPRELUDE=${prelude}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedShader.cmake
      DEPENDS ${text} ${prelude} ${PROJECT_SOURCE_DIR}/cmake/EmbedShader.cmake
      COMMENT "Embedding shader ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
