// musbuf-hash: renders the song with genMus as the build defines it (the fast render, or the
// reference on two threads in the small build) and writes one line to standard output:
// "MusBuf <SHA-256 in hex> <render time> ms". Written with the system's calls, not the C
// library's, so the same file builds with and without the C run-time.
#include "synth/synth.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

std::uint32_t rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

struct Sha256 {
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

    void block(const unsigned char* p) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 |
                   std::uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = h[i];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t e = v[4], a = v[0];
            const std::uint32_t t1 = v[7] + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) +
                                     ((e & v[5]) ^ (~e & v[6])) + kRoundConstants[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) +
                                     ((a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]));
            for (int k = 7; k > 0; --k)
                v[k] = v[k - 1];
            v[4] += t1;
            v[0] = t1 + t2;
        }
        for (int i = 0; i < 8; ++i)
            h[i] += v[i];
    }

    // The whole message at once: its full blocks, then the padded tail with its bit length.
    void digest(const unsigned char* data, std::size_t size) {
        std::size_t at = 0;
        for (; size - at >= 64; at += 64)
            block(data + at);
        unsigned char tail[128] = {};
        const std::size_t rest = size - at;
        for (std::size_t i = 0; i < rest; ++i)
            tail[i] = data[at + i];
        tail[rest] = 0x80;
        const std::size_t tailSize = rest < 56 ? 64 : 128;
        const std::uint64_t bits = std::uint64_t(size) * 8;
        for (int i = 0; i < 8; ++i)
            tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
        for (std::size_t b = 0; b < tailSize; b += 64)
            block(tail + b);
    }
};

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
    const DWORD startMs = GetTickCount();
    synth::genMus();
    const DWORD renderMs = GetTickCount() - startMs;
    Sha256 sha;
    sha.digest(reinterpret_cast<const unsigned char*>(synth::MusBuf), sizeof synth::MusBuf);
    char line[96] = "MusBuf ";
    char* at = line + 7;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = sha.h[i / 4] >> (24 - 8 * (i % 4)) & 0xff;
        *at++ = "0123456789abcdef"[byte >> 4];
        *at++ = "0123456789abcdef"[byte & 15];
    }
    *at++ = ' ';
    at = writeDecimal(at, renderMs);
    for (const char* unit = " ms\n"; *unit; ++unit)
        *at++ = *unit;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(at - line), &written,
              nullptr);
    return 0;
}
