// SHA-256 as FIPS 180-4 gives it: 64-byte blocks, the message padded with a 1 bit, zeros and
// its length in bits as a big-endian 64-bit number. Plain loops, no library calls (sha256.h).
#include "sha256.h"

namespace tarvaxen_test {
namespace {

// The 64 round constants of SHA-256, one added per round in compress as kRound[i].
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t rotr(std::uint32_t x, int n) {
    // Every caller passes n from 2 to 25, so neither shift reaches 32.
    return (x >> n) | (x << (32 - n));
}

} // namespace

// Folds one 64-byte block into state_: expands it into 64 schedule words, runs 64 rounds on a
// working copy, then adds the copy back into state_.
void Sha256::compress(const unsigned char block[64]) {
    std::uint32_t w[64];
    // Each schedule word is four block bytes read big-endian, so bytes 0x01 0x02 0x03 0x04 give
    // 0x01020304.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = state_[i];
    // v[0] to v[7] are the eight working words; each round shifts them down one place and rewrites
    // only v[0] and v[4].
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t e = v[4], a = v[0];
        const std::uint32_t t1 = v[7] + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) +
                                 ((e & v[5]) ^ (~e & v[6])) + kRound[i] + w[i];
        const std::uint32_t t2 =
            (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]));
        for (int k = 7; k > 0; --k)
            v[k] = v[k - 1];
        v[4] += t1;
        v[0] = t1 + t2;
    }
    for (int i = 0; i < 8; ++i)
        state_[i] += v[i];
}

void Sha256::update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    bytes_ += size;
    // Bytes are buffered one at a time, and each full 64-byte block is compressed at once, so any
    // split of the input gives the same digest.
    for (std::size_t i = 0; i < size; ++i) {
        block_[used_++] = bytes[i];
        if (used_ == sizeof block_) {
            compress(block_);
            used_ = 0;
        }
    }
}

void Sha256::finish(char hex[64]) {
    // The length is taken before padding, because the padding bytes below also go through update
    // and raise bytes_.
    const std::uint64_t bits = bytes_ * 8;
    const unsigned char one = 0x80, zero = 0;
    update(&one, 1);
    // With 56 or more bytes already buffered, the zeros first fill and compress this block, then
    // run to byte 56 of the next one.
    while (used_ != 56)
        update(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    // These eight bytes bring used_ to 64, so update compresses the last block.
    update(length, 8);
    // Each state word gives eight hex digits, most significant nibble first.
    for (int i = 0; i < 64; ++i)
        hex[i] = "0123456789abcdef"[(state_[i / 8] >> (28 - 4 * (i % 8))) & 0xF];
}

} // namespace tarvaxen_test
