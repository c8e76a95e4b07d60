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

// `value`'s low 16 bits as "0x" and four upper-case hex digits, in `out`.
inline const char* hex16(char (&out)[7], unsigned value) {
    out[0] = '0';
    out[1] = 'x';
    for (int i = 0; i < 4; ++i)
        out[2 + i] = "0123456789ABCDEF"[value >> (12 - 4 * i) & 15];
    out[6] = '\0';
    return out;
}

// `value` in decimal digits, in `out`.
inline const char* decimal(char (&out)[21], unsigned long long value) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    out[count] = '\0';
    return out;
}

} // namespace platform
