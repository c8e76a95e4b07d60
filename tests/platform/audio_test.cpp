// Playback: the buffer reaches the device once, from its first frame, as 44,100 Hz 16-bit
// stereo; with no device the call returns and the program goes on. SDL's file-writing audio
// driver stands in for a sound card.
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kFrames = 11025;

std::vector<std::int16_t> rampSong() {
    std::vector<std::int16_t> samples(kFrames * 2);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        samples[2 * i] = std::int16_t(i);          // left
        samples[2 * i + 1] = std::int16_t(-1 - i); // right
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
    const std::size_t wanted = song.size() + 8192;
    std::vector<std::int16_t> written;
    for (int tries = 0; tries < 500 && written.size() < wanted; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        written = readSamples(path.c_str(), wanted);
    }
    ASSERT_EQ(written.size(), wanted);
    EXPECT_TRUE(std::equal(song.begin(), song.end(), written.begin()));
    EXPECT_TRUE(std::all_of(written.begin() + song.size(), written.end(),
                            [](std::int16_t s) { return s == 0; }));
    std::remove(path.c_str());
}

} // namespace
