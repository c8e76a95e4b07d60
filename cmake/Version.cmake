# The release's version: project()'s VERSION, or `git describe` where the source is a checkout
# with a release tag (v1.0.0, v1.0.0-3-gabc1234). Written once at configure time into
# tarvaxen_version.h (target tarvaxen_version) for the programs that print or show it.
set(TARVAXEN_VERSION_STRING ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --match "v[0-9]*"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE describe_failed ERROR_QUIET)
  if(NOT describe_failed AND described MATCHES "^v([0-9].*)$")
    set(TARVAXEN_VERSION_STRING ${CMAKE_MATCH_1})
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tarvaxen_version.h.in
               ${PROJECT_BINARY_DIR}/generated/tarvaxen_version.h @ONLY)
add_library(tarvaxen_version INTERFACE)
target_include_directories(tarvaxen_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
