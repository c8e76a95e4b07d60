// musbuf-hash: renders the song with genMus as the build defines it (the fast render, or the
// reference on two threads in the small build) and writes one line to standard output:
// "MusBuf <SHA-256 in hex> <render time> ms". Written with the system's calls, not the C
// library's, so the same file builds with and without the C run-time; the SHA-256 core
// (tests/crossplatform) needs neither.
#include "sha256.h"
#include "synth/synth.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

// Writes `value` in decimal at `at`; returns the end.
char* writeDecimal(char* at, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        *at++ = digits[--n];
    return at;
}

} // namespace

int main() {
    if (!synth::reserveMemory()) return 1;
    const DWORD startMs = GetTickCount();
    synth::genMus();
    const DWORD renderMs = GetTickCount() - startMs;
    tarvaxen_test::Sha256 sha;
    sha.update(synth::MusBuf, synth::kMusBytes);
    char line[96] = "MusBuf ";
    sha.finish(line + 7);
    char* at = line + 7 + 64;
    *at++ = ' ';
    at = writeDecimal(at, renderMs);
    for (const char* unit = " ms\n"; *unit; ++unit)
        *at++ = *unit;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(at - line), &written,
              nullptr);
    return 0;
}
