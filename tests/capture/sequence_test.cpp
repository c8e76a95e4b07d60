// The arithmetic behind frame sequences, films and contact sheets: frame counts against frame
// times, the song stretch under a film (rounding and the cut at the timeline's end), the
// encoder's argument vector, and a contact-sheet tile's orientation and label.
#include "capture/contact_sheet.h"
#include "capture/encoder.h"
#include "capture/sequence.h"
#include "driver/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(FrameSequence, CountHoldsExactlyTheFramesUpToTheLastValue) {
    const int rates[] = {1, 2, 7, 10, 24, 30, 59, 60, 144, 240};
    const std::pair<int, int> stretches[] = {
        {0, 0}, {5, 6}, {600, 900}, {8434, 9000}, {0, driver::kTimelineEndUnits - 1}};
    for (const int fps : rates) {
        for (const auto& [t0, t1] : stretches) {
            const long n = capture::frameCount(fps, t0, t1);
            ASSERT_GE(n, 1);
            EXPECT_LE(capture::frameTime(n - 1, fps, t0), t1) << fps << " " << t0 << ".." << t1;
            EXPECT_GT(capture::frameTime(n, fps, t0), t1) << fps << " " << t0 << ".." << t1;
        }
    }
}

TEST(FrameSequence, SongStretchStartsAtTheFirstFrameAndEndsWithTheFilmOrTheTimeline) {
    struct Case {
        int fps, t0, t1;
        long frames, first, end;
    };
    const Case cases[] = {
        {10, 600, 900, 10, 79380, 79380 + 44100},        // 132.3 song frames per unit
        {60, 8434, 9000, 103, 1115818, 1115818 + 75705}, // 1115818.2 rounds down
        {60, 5, 5, 1, 662, 662 + 735},                   // 661.5: halves round up
        {7, 3, 3, 1, 397, 397 + 6300},                   // 396.9 rounds up
        {60, 0, 28882, 5199, 0, 3821221},                // cut at 86.649 s, not 86.65 s
        {240, 28800, 28883, 61, 3810240, 3821221},       // the last frame is past the end
    };
    for (const Case& c : cases) {
        const long frames = capture::frameCount(c.fps, c.t0, c.t1);
        const capture::SongStretch song = capture::songStretch(c.fps, c.t0, frames);
        EXPECT_EQ(frames, c.frames) << c.t0;
        EXPECT_EQ(song.first, c.first) << c.t0;
        EXPECT_EQ(song.end, c.end) << c.t0;
    }
}

std::string valueAfter(const std::vector<std::string>& argv, const std::string& flag) {
    const auto it = std::find(argv.begin(), argv.end(), flag);
    return it != argv.end() && it + 1 != argv.end() ? *(it + 1) : "(missing)";
}

TEST(EncoderCommand, RawFramesInH264AndTheSongCutToTheSampleOut) {
    const capture::EncoderJob mp4{
        "/usr/bin/ffmpeg",   1920, 1080, 30, "/tmp/d/song.wav", {79380, 123480},
        "/d/out.mp4.part-x", "mp4"};
    capture::EncoderJob mkv = mp4;
    mkv.container = "matroska";
    for (const capture::EncoderJob& job : {mp4, mkv}) {
        const std::vector<std::string> argv = capture::encoderCommand(job);
        ASSERT_FALSE(argv.empty());
        EXPECT_EQ(argv.front(), "/usr/bin/ffmpeg");
        // Files named as files, so that no name is taken for a protocol of the program's.
        EXPECT_EQ(argv.back(), "file:/d/out.mp4.part-x");
        EXPECT_EQ(valueAfter(argv, "-f"), "rawvideo"); // the first -f is the frames' format
        EXPECT_EQ(valueAfter(argv, "-pixel_format"), "rgb24");
        EXPECT_EQ(valueAfter(argv, "-video_size"), "1920x1080");
        EXPECT_EQ(valueAfter(argv, "-framerate"), "30");
        EXPECT_EQ(valueAfter(argv, "-i"), "pipe:0");
        EXPECT_EQ(std::count(argv.begin(), argv.end(), "file:/tmp/d/song.wav"), 1);
        EXPECT_EQ(valueAfter(argv, "-c:v"), "libx264");
        EXPECT_EQ(valueAfter(argv, "-pix_fmt"), "yuv420p");
        EXPECT_EQ(valueAfter(argv, "-crf"), "18");
        EXPECT_EQ(valueAfter(argv, "-c:a"), job.container == "mp4" ? "aac" : "flac");
        EXPECT_EQ(valueAfter(argv, "-af"),
                  "atrim=start_sample=79380:end_sample=123480,asetpts=PTS-STARTPTS");
        EXPECT_EQ(argv[argv.size() - 3], "-f");
        EXPECT_EQ(argv[argv.size() - 2], job.container);
        EXPECT_EQ(valueAfter(argv, "-movflags") == "+faststart", job.container == "mp4");
    }
}

// The container and codecs follow the name's ending; a name that says no container the
// encoder knows is refused rather than given one it does not say.
TEST(EncoderCommand, ContainerAndCodecsFollowTheFileName) {
    struct Case {
        const char* name;
        const char* container; // "" when refused
        const char* video;
        const char* audio;
    };
    const Case cases[] = {
        {"film.mp4", "mp4", "libx264", "aac"},
        {"film.M4V", "mp4", "libx264", "aac"},
        {"dir.mkv/film.mov", "mov", "libx264", "aac"},
        {"film.mkv", "matroska", "libx264", "flac"},
        {"film.webm", "webm", "libvpx-vp9", "libopus"},
        {"film.AVI", "avi", "libx264", "pcm_s16le"},
        {"film", "", "", ""},
        {"film.ogv", "", "", ""},
        {"dir.mp4/film", "", "", ""},
        {"film.mp4.txt", "", "", ""},
    };
    for (const Case& c : cases) {
        const std::string container = capture::containerFor(c.name);
        EXPECT_EQ(container, c.container) << c.name;
        if (container.empty()) continue;
        const capture::EncoderJob job{"/usr/bin/ffmpeg", 1920,     1080,     30,
                                      "/t/song.wav",     {0, 100}, "/d/out", container};
        const std::vector<std::string> argv = capture::encoderCommand(job);
        EXPECT_EQ(valueAfter(argv, "-c:v"), c.video) << c.name;
        EXPECT_EQ(valueAfter(argv, "-c:a"), c.audio) << c.name;
        EXPECT_EQ(argv[argv.size() - 2], container) << c.name;
    }
}

TEST(EncoderCommand, ProgramIsFoundOnPathOrNotAtAll) {
    EXPECT_EQ(capture::findProgram("sh").front(), '/');
    EXPECT_EQ(capture::findProgram("no-such-program-anywhere"), "");
    EXPECT_EQ(capture::findProgram("/no/such/ffmpeg"), "");
}

TEST(ContactSheet, StillsAcrossTheTimelineInRowsOfSix) {
    const std::vector<int> stills = capture::stillTimes(0, 28882, 1000);
    ASSERT_EQ(stills.size(), 29u);
    EXPECT_EQ(stills.back(), 28000);
    const capture::Picture sheet = capture::emptySheet(29);
    EXPECT_EQ(sheet.width, 4 + 6 * 324);
    EXPECT_EQ(sheet.height, 4 + 5 * 184);
    EXPECT_EQ(capture::emptySheet(2).width, 4 + 2 * 324);
}

TEST(ContactSheet, TileKeepsTheFramesOrientationAndCarriesItsLabel) {
    // The top third of the frame red: in GL order those are the last rows.
    std::vector<std::uint8_t> frame(3 * 1920 * 1080, 0);
    for (int y = 720; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            frame[3 * (y * 1920 + x)] = 255;
    capture::Picture sheet = capture::emptySheet(8);
    capture::placeStill(sheet, 7, frame.data(), 4000); // second row, second column
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = &sheet.rgb[3 * (static_cast<std::size_t>(y) * sheet.width + x)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const int x0 = 4 + 324, y0 = 4 + 184;
    EXPECT_EQ(at(x0 + 200, y0 + 30), (std::vector<int>{255, 0, 0}));  // top of the tile
    EXPECT_EQ(at(x0 + 200, y0 + 150), (std::vector<int>{0, 0, 0}));   // bottom of the tile
    EXPECT_EQ(at(x0 + 4, y0 + 4), (std::vector<int>{0, 0, 0}));       // the label's box
    EXPECT_EQ(at(x0 + 9, y0 + 7), (std::vector<int>{255, 255, 255})); // the stem of its 't'
    EXPECT_EQ(at(x0 - 2, y0 - 2), (std::vector<int>{40, 40, 40}));    // the gap
    EXPECT_EQ(at(4 + 200, 4 + 30), (std::vector<int>{40, 40, 40}));   // an empty tile
}

} // namespace
