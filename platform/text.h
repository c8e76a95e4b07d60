// Messages put together without the C library's formatted output, which the small Windows
// build does not link: plain concatenation into the caller's fixed buffer.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace platform {

// Copies `parts` one after another into `out`, cut to N - 1 bytes, and ends it with a zero.
template <std::size_t N>
const char* joinText(char (&out)[N], std::initializer_list<const char*> parts) {
    std::size_t at = 0;
    for (const char* part : parts)
        for (; *part && at + 1 < N; ++part)
            out[at++] = *part;
    out[at] = '\0';
    return out;
}

} // namespace platform
