// Playback: the buffer reaches the device once, from its first frame, as 44,100 Hz 16-bit
// stereo, its last quarter second falling in a straight line to silence; with no device the call
// returns and the program goes on. SDL's file-writing audio driver stands in for a sound card.
// SDL plays silence while a device is still paused, so the file may begin with silence before
// the song.
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kFrames = 33075;     // 750 ms
constexpr std::uint32_t kFadeFrames = 11025; // the last 250 ms

std::vector<std::int16_t> rampSong() {
    std::vector<std::int16_t> samples(kFrames * 2);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        // Never 0, so that the song's first frame stands out from silence; loud in the fade.
        samples[2 * i] = std::int16_t(1 + i % 30000);      // left
        samples[2 * i + 1] = std::int16_t(-1 - i % 30000); // right
    }
    return samples;
}

// The first `count` samples of the file, or fewer while it is still shorter.
std::vector<std::int16_t> readSamples(const char* path, std::size_t count) {
    std::vector<std::int16_t> samples(count);
    std::size_t got = 0;
    if (FILE* file = std::fopen(path, "rb")) {
        got = std::fread(samples.data(), sizeof samples[0], count, file);
        std::fclose(file);
    }
    samples.resize(got);
    return samples;
}

TEST(Playback, WithoutADeviceTheProgramGoesOn) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            static const std::vector<std::int16_t> song = rampSong();
            platform::playOnce(song.data(), kFrames);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(Playback, DeviceGetsTheWholeBufferOnceFromItsFirstFrame) {
    const std::string path = ::testing::TempDir() + "tarvaxen_playback.raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    static const std::vector<std::int16_t> song = rampSong();
    platform::playOnce(song.data(), kFrames);

    // The device writes in real time; wait for the song and some silence after it.
    const std::size_t after = 8192;
    std::vector<std::int16_t> written;
    std::size_t lead = 0;
    for (int tries = 0; tries < 500; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        written = readSamples(path.c_str(), 1 << 20);
        lead = std::size_t(
            std::find_if(written.begin(), written.end(), [](std::int16_t s) { return s != 0; }) -
            written.begin());
        if (lead < written.size() && written.size() >= lead + song.size() + after) break;
    }
    ASSERT_LT(lead, written.size()) << "the song never reached the device";
    ASSERT_GE(written.size(), lead + song.size() + after);
    EXPECT_EQ(lead % 2, 0u) << "the song starts inside a frame";
    const std::size_t fadeStart = 2 * (kFrames - kFadeFrames);
    EXPECT_TRUE(
        std::equal(song.begin(), song.begin() + long(fadeStart), written.begin() + long(lead)));
    // The fade: each sample scaled by the frames left over the fade's length, to the sample.
    for (std::size_t k = fadeStart; k < song.size(); ++k) {
        const double left = double(kFrames - k / 2) / kFadeFrames;
        ASSERT_NEAR(written[lead + k], song[k] * left, 1.0) << "frame " << k / 2;
    }
    EXPECT_LE(std::abs(written[lead + song.size() - 1]), 4) << "the last frame is not silent";
    EXPECT_TRUE(std::all_of(written.begin() + long(lead + song.size()), written.end(),
                            [](std::int16_t s) { return s == 0; }));
    std::remove(path.c_str());
}

} // namespace
