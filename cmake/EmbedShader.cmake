# Script mode: writes OUT, a C++ file defining `extern const char NAME[]` with the bytes of the
# PRELUDE files (a list, maybe empty), then IN, and a terminating zero. Bytes are written as
# numbers so no text in a shader can end the string.
set(hex "")
foreach(file IN LISTS PRELUDE ITEMS ${IN})
  file(READ ${file} part HEX)
  string(APPEND hex "${part}")
endforeach()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}; edit that file instead.\n"
                  "extern const char ${NAME}[];\n"
                  "extern const char ${NAME}[] = {\n    ${bytes}0x00};\n")
