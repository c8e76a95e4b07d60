// SHA-256 (FIPS 180-4) of a byte stream, for comparing the song's bits with values made
// elsewhere: on other platforms, or independently of this project. Fed in any pieces; the
// digest comes as 64 lower-case hex digits. The core uses neither the C nor the C++ library, so
// the small Windows build's musbuf-hash, which has no run-time, shares it with song-hash and the
// tests; sha256Hex is the hosted programs' shorthand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvaxen_test {

class Sha256 {
  public:
    void update(const void* data, std::size_t size);
    void finish(char hex[64]); // ends the stream

  private:
    void compress(const unsigned char block[64]);

    std::uint32_t state_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    unsigned char block_[64] = {};
    std::size_t used_ = 0;
    std::uint64_t bytes_ = 0;
};

// The digest of one buffer.
inline std::string sha256Hex(const void* data, std::size_t size) {
    Sha256 sha;
    sha.update(data, size);
    char hex[64];
    sha.finish(hex);
    return std::string(hex, sizeof hex);
}

} // namespace tarvaxen_test
