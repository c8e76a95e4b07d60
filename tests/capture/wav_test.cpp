// WAV files as the capture tool writes them: the exact bytes of a 16-bit stereo and a float mono
// file, and failures that leave nothing under the final name (and no temporary behind).
#include "capture/wav.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, so a comparison fails rather than throws.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes tag(const char* fourcc) {
    return Bytes(fourcc, fourcc + 4);
}
// Low byte first, as the WAV format stores every field; 0x0102 gives {0x02, 0x01}, and bits above
// 16 are dropped by the casts.
Bytes u16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}
// Low half then high half, so 176400 (0x0002B110) becomes 10 B1 02 00.
Bytes u32(unsigned v) {
    Bytes b = u16(v & 0xFFFF), hi = u16(v >> 16);
    b.insert(b.end(), hi.begin(), hi.end());
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// files() lists every entry left in the scratch directory, which is how the tests see that no
// temporary file stays behind.
class WavFiles : public ScratchDir {
  protected:
    std::vector<fs::path> files() const {
        return {fs::directory_iterator(dir), fs::directory_iterator()};
    }
};

// Three stereo frames of two bytes each make 12 data bytes, so the RIFF size is 36 + 12; the byte
// rate is 44100 × 2 × 2 = 176400 and a block is 4 bytes. -2 is written as FE FF and -32768 as 00
// 80.
TEST_F(WavFiles, StereoPcmIsTheStandardHeaderThenLittleEndianFrames) {
    const std::int16_t samples[] = {1, -2, 32767, -32768, 0, 0x0102};
    capture::WavFile wav;
    ASSERT_TRUE(wav.open((dir / "s.wav").string(), {capture::WavSamples::Pcm16, 2, 44100}, 3));
    ASSERT_TRUE(wav.write(samples, 6));
    ASSERT_TRUE(wav.commit()) << wav.error();
    const Bytes expected =
        concat({tag("RIFF"),
                u32(36 + 12),
                tag("WAVE"),
                tag("fmt "),
                u32(16),
                u16(1),
                u16(2),
                u32(44100),
                u32(176400),
                u16(4),
                u16(16),
                tag("data"),
                u32(12),
                {0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0, 0, 0x02, 0x01}});
    EXPECT_EQ(readFile(dir / "s.wav"), expected);
    EXPECT_EQ(files().size(), 1u);
}

// The RIFF size counts "WAVE" (4), fmt (8 + 18, with a zero extension size), fact (8 + 4) and data
// (8 + 8): 58 bytes. The fact chunk holds the frame count 2. 0.5f is 0x3F000000 and -1.0f is
// 0xBF800000, both written low byte first.
TEST_F(WavFiles, MonoFloatCarriesFormat3AndAFactChunk) {
    const float samples[] = {0.5f, -1.0f};
    capture::WavFile wav;
    ASSERT_TRUE(wav.open((dir / "f.wav").string(), {capture::WavSamples::Float32, 1, 44100}, 2));
    ASSERT_TRUE(wav.write(samples, 2));
    ASSERT_TRUE(wav.commit()) << wav.error();
    const Bytes expected = concat({tag("RIFF"),
                                   u32(50 + 8),
                                   tag("WAVE"),
                                   tag("fmt "),
                                   u32(18),
                                   u16(3),
                                   u16(1),
                                   u32(44100),
                                   u32(176400),
                                   u16(4),
                                   u16(32),
                                   u16(0),
                                   tag("fact"),
                                   u32(4),
                                   u32(2),
                                   tag("data"),
                                   u32(8),
                                   {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF}});
    EXPECT_EQ(readFile(dir / "f.wav"), expected);
}

// The parent directory does not exist, so open fails and reports the path it could not write.
TEST_F(WavFiles, UnwritablePathFailsNamingItAndLeavesNothing) {
    const fs::path path = dir / "missing" / "s.wav";
    capture::WavFile wav;
    EXPECT_FALSE(wav.open(path.string(), {capture::WavSamples::Pcm16, 2, 44100}, 1));
    EXPECT_NE(wav.error().find(path.string()), std::string::npos) << wav.error();
    EXPECT_TRUE(files().empty());
}

// An existing file is replaced only by a complete one.
TEST_F(WavFiles, IncompleteOrAbandonedWritesKeepTheOldFileAndNoTemporary) {
    const fs::path path = dir / "s.wav";
    std::ofstream(path) << "old";
    const std::int16_t samples[] = {1, 2};
    {
        capture::WavFile wav;
        ASSERT_TRUE(wav.open(path.string(), {capture::WavSamples::Pcm16, 2, 44100}, 2));
        ASSERT_TRUE(wav.write(samples, 2));
        // Two samples make one stereo frame against the two frames declared, so commit must
        // refuse.
        EXPECT_FALSE(wav.commit());
        EXPECT_NE(wav.error().find("fewer samples"), std::string::npos) << wav.error();
    }
    {
        // This time one frame is declared and written exactly, but the writer is destroyed without
        // a commit.
        capture::WavFile wav;
        ASSERT_TRUE(wav.open(path.string(), {capture::WavSamples::Pcm16, 2, 44100}, 1));
        ASSERT_TRUE(wav.write(samples, 2));
    } // destroyed without commit
    EXPECT_EQ(readFile(path), Bytes({'o', 'l', 'd'}));
    // One entry means only the old file is there, with no temporary beside it.
    EXPECT_EQ(files().size(), 1u);
}

} // namespace
