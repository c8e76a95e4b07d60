// Reports through the C library's standard error stream, for every platform but Windows.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

void report(const char* text) {
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

} // namespace platform
