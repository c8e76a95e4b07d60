# tarvaxen_embed_shaders(TARGET FILES a.frag ...): compiles each shader file into TARGET as
# one zero-terminated constant string `extern const char <stem>_frag[]`, regenerated when the
# file changes.
function(tarvaxen_embed_shaders target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  foreach(frag IN LISTS ARG_FILES)
    get_filename_component(stem ${frag} NAME_WE)
    get_filename_component(abs ${frag} ABSOLUTE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/shaders/${stem}_frag.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DNAME=${stem}_frag
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedShader.cmake
      DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedShader.cmake
      COMMENT "Embedding shader ${stem}.frag"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
