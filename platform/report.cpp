// Reports through the C library's standard error stream, for every platform but Windows and the
// browser: each line starts with the name the program was started by, so the intro and the
// capture tool, which share the code that reports, each speak as themselves.
#include "platform/platform.h"

#include <errno.h>

#include <cstdio>

namespace platform {

void report(const char* text) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

} // namespace platform
