// A film's frames keep their orientation: an asymmetric picture drawn on the screen framebuffer,
// read back through the pixel-buffer ring and encoded by ffmpeg, comes out with red at the top
// left and green at the bottom right (a flipped or mirrored read-back is the classic fault).
#include "capture/encoder.h"
#include "capture/readback.h"
#include "capture/wav.h"
#include "film_probe.h"
#include "gl/gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

void drawAsymmetricPicture() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(255, 0, 0);
    glRectf(-1.0f, 0.5f, -0.5f, 1.0f); // top left
    glColor3ub(0, 255, 0);
    glRectf(0.5f, -1.0f, 1.0f, -0.6f); // bottom right
}

bool silentSong(const fs::path& path, std::size_t frames) {
    const std::vector<std::int16_t> silence(2 * frames, 0);
    capture::WavFile wav;
    return wav.open(path, {capture::WavSamples::Pcm16, 2, 44100}, frames) &&
           wav.write(silence.data(), silence.size()) && wav.commit();
}

TEST(FilmFrames, AsymmetricPictureKeepsItsOrientation) {
    const std::string ffmpeg = capture::findProgram("ffmpeg");
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    const fs::path dir =
        fs::temp_directory_path() / ("tarvaxen_video_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(silentSong(dir / "song.wav", 44100));
    testgl::ensureContext();
    drawAsymmetricPicture();

    const capture::EncoderJob job{
        ffmpeg, 1920, 1080, 30, (dir / "song.wav").string(), {0, 4410}, (dir / "film.mp4").string(),
        "mp4"};
    capture::Encoder encoder;
    ASSERT_EQ(encoder.start(capture::encoderCommand(job), 3 * 1920, 1080), "");
    const volatile std::sig_atomic_t never = 0;
    {
        capture::FrameReadback readback;
        for (int k = 0; k < 3; ++k) {
            const std::uint8_t* frame = readback.push();
            if (frame) {
                ASSERT_TRUE(encoder.submit(frame, never));
            }
        }
        ASSERT_TRUE(encoder.submit(readback.last(), never));
        ASSERT_TRUE(encoder.drain(never));
    }
    ASSERT_EQ(encoder.finish(), "");

    EXPECT_NE(filmprobe::probe(dir / "film.mp4", "v:0", "nb_read_frames").find("nb_read_frames=3"),
              std::string::npos);
    const std::vector<std::uint8_t> rgb = filmprobe::firstFrame(dir / "film.mp4");
    ASSERT_FALSE(rgb.empty());
    const auto at = [&](int x, int rowFromTop) { return &rgb[3 * (rowFromTop * 1920 + x)]; };
    const auto near = [](const std::uint8_t* p, int r, int g, int b) {
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
    };
    EXPECT_TRUE(near(at(200, 100), 255, 0, 0));   // red, top left
    EXPECT_TRUE(near(at(1700, 1000), 0, 255, 0)); // green, bottom right
    EXPECT_TRUE(near(at(200, 1000), 0, 0, 0));
    EXPECT_TRUE(near(at(1700, 100), 0, 0, 0));
    fs::remove_all(dir);
}

} // namespace
