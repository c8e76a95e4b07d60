# Flags of the small Windows build (preset windows-size), for every target of that build. The
# programs start at platform/win32/start.c instead of the C run-time and link the system
# libraries and the few compiler helpers they use, nothing else; what the code needs of a C
# library is defined there too. Each folder's CMakeLists picks the files of this build.
if(NOT WIN32)
  message(FATAL_ERROR "TARVAXEN_SIZE builds the Windows program only (preset windows-size)")
endif()

# -fdata-sections is left out on purpose: with it mingw's linker places the zero-filled
# buffers (MusBuf, the channel workspaces) in .data and writes every byte of them to the file.
# No exceptions or run-time type information: nothing throws at run time and nothing asks a
# type. -fno-threadsafe-statics: the one thread beside the main one starts after every
# function-local static is set, and the guard would need the C++ run-time. The small code model
# reaches data directly instead of through a pointer table: the image, buffers included, stays
# far below 2 GB.
add_compile_options(-Os -ffunction-sections -fno-unwind-tables -fno-asynchronous-unwind-tables
                    -fno-stack-protector -fno-exceptions -mcmodel=small
                    $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti$<SEMICOLON>-fno-threadsafe-statics>)

# No C run-time start and no default libraries; the image needs no relocations at its fixed base.
add_link_options(-nostdlib -nostartfiles -s -Wl,--gc-sections -Wl,-e,tarvaxenStart
                 -Wl,--disable-dynamicbase -Wl,--disable-reloc-section -Wl,--file-alignment,512
                 -Wl,--section-alignment,4096)

# After everything else on the link line: the system's libraries; mingw-w64's C libraries, of
# which the intro takes nothing (the song has its own sine and 2^x) and musbuf-hash only
# msvcrt.dll's memmove, so a C routine the compiler calls resolves to a DLL every Windows has;
# the compiler's helpers (the static-constructor list start.c walks, stack probes).
foreach(lang C CXX)
  string(APPEND CMAKE_${lang}_STANDARD_LIBRARIES " -lmingwex -lmingw32 -lmsvcrt -lgcc")
endforeach()
