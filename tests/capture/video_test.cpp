// A film's frames keep their orientation: an asymmetric picture drawn on the screen framebuffer,
// read back through the pixel-buffer ring and encoded by ffmpeg, comes out with red at the top
// left and green at the bottom right (a flipped or mirrored read-back is the classic fault); and
// every container at rates from 1 to 240 frames per second holds picture and sound of the length
// asked for, as the tool's own check and the sound's last packet say.
#include "capture/encoder.h"
#include "capture/film_check.h"
#include "capture/readback.h"
#include "capture/wav.h"
#include "film_probe.h"
#include "gl/gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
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

// Where the first sound stream's last packet ends, in seconds, as ffprobe reads the packets.
double soundEnd(const fs::path& film) {
    const std::string command = "ffprobe -v error -select_streams a:0 -show_entries "
                                "packet=pts_time,duration_time -of csv=p=0 '" +
                                film.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    double end = -1, pts = 0, duration = 0;
    if (!pipe) return end;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) // side data (the priming skipped) has lines too
        if (std::sscanf(line, "%lf,%lf", &pts, &duration) == 2) end = pts + duration;
    pclose(pipe);
    return end;
}

TEST(FilmLength, EveryContainerAtEveryRateHasTheAskedLength) {
    const std::string ffmpeg = capture::findProgram("ffmpeg");
    const std::string ffprobe = capture::findProgram("ffprobe");
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    struct Row {
        const char* container;
        int fps;
        long frames;
    };
    // The low rates where an AVI's MP3 sound lasted up to a third of a second too long, 24 where
    // it passed the check yet outlasted the picture, and the ends of the range elsewhere.
    const Row rows[] = {
        {.container = "avi", .fps = 1, .frames = 2},
        {.container = "avi", .fps = 5, .frames = 3},
        {.container = "avi", .fps = 7, .frames = 8},
        {.container = "avi", .fps = 10, .frames = 3},
        {.container = "avi", .fps = 12, .frames = 3},
        {.container = "avi", .fps = 24, .frames = 28},
        {.container = "avi", .fps = 240, .frames = 12},
        {.container = "mp4", .fps = 1, .frames = 2},
        {.container = "mp4", .fps = 7, .frames = 8},
        {.container = "mp4", .fps = 240, .frames = 12},
        {.container = "mov", .fps = 7, .frames = 8},
        {.container = "matroska", .fps = 1, .frames = 2},
        {.container = "matroska", .fps = 7, .frames = 8},
        {.container = "matroska", .fps = 24, .frames = 5},
        {.container = "webm", .fps = 7, .frames = 3},
        {.container = "webm", .fps = 240, .frames = 12},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("tarvaxen_film_length_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A small picture: the lengths depend on the rate and the container, not the size.
    constexpr int kWidth = 192, kHeight = 108;
    const std::vector<std::uint8_t> grey(3 * kWidth * kHeight, 128);
    const volatile std::sig_atomic_t never = 0;
    for (const Row& row : rows) {
        const std::string what = std::string(row.container) + " at " + std::to_string(row.fps);
        const long samples = (row.frames * 44100 + row.fps / 2) / row.fps;
        ASSERT_TRUE(silentSong(dir / "song.wav", static_cast<std::size_t>(samples)));
        const fs::path film = dir / "film";
        const capture::EncoderJob job{
            ffmpeg,       kWidth,        kHeight,      row.fps, (dir / "song.wav").string(),
            {0, samples}, film.string(), row.container};
        capture::Encoder encoder;
        ASSERT_EQ(encoder.start(capture::encoderCommand(job), 3 * kWidth, kHeight), "") << what;
        for (long k = 0; k < row.frames; ++k)
            ASSERT_TRUE(encoder.submit(grey.data(), never)) << what;
        ASSERT_TRUE(encoder.drain(never)) << what;
        ASSERT_EQ(encoder.finish(), "") << what;
        EXPECT_EQ(capture::checkFilm(ffprobe, film.string(), row.frames, row.fps), "") << what;
        const double asked = static_cast<double>(row.frames) / row.fps;
        EXPECT_NEAR(soundEnd(film), asked, capture::kFilmLengthSlack) << what;
    }
    fs::remove_all(dir);
}

} // namespace
