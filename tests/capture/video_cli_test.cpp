// The modes' outputs from the command line: every mistake fails with a clear message and leaves
// nothing behind, an unwritable output before any work; a short film has the size, rate, length
// and song asked for; Ctrl-C or SIGTERM during a capture leaves no file; a contact sheet has one
// tile per still.
#include "driver/timeline.h"
#include "film_probe.h"
#include "scratch_dir.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using scratch::entries;
using toolrun::exitedWith;

class CaptureOutputs : public ToolScratch {};

TEST_F(CaptureOutputs, MistakesFailClearlyAndLeaveNothingBehind) {
    struct Case {
        const char* args;
        const char* problem;
        const char* env;
        bool alone; // found before any work: the problem is all the tool says
    };
    const Case cases[] = {
        {"--video {D}/f.mp4 --from 900 --to 600", "--from: 900 lies after --to 600", "", false},
        {"--video {D}/f.mp4 --fps 0", "--fps: Value 0 not in range 1 to 240", "", false},
        {"--video {D}/f.mp4 --fps 241", "--fps: Value 241 not in range 1 to 240", "", false},
        {"--video {D}/f.mp4 --bogus", "not expected: --bogus", "", false},
        {"--video {D}/f.mp4 --frames {D}/seq", "Exactly one of", "", false},
        {"--video {D}/f.mp4 --every 500", "--every requires --contact-sheet", "", false},
        {"--contact-sheet {D}/s.png --every 10", "--every: Value 10 not in range", "", false},
        {"--audio {D}/a.wav --to 5", "--to requires --frames, --video or --contact-sheet", "",
         false},
        {"--video {D}/no/f.mp4", "cannot write {D}/no/f.mp4: no directory {D}/no", "", true},
        {"--video {D}", "cannot write {D}: it is a directory", "", true},
        {"--contact-sheet {D}/no/s.png", "cannot write {D}/no/s.png: no directory", "", true},
        {"--frame 600 --out {D}/no/f.png", "cannot write {D}/no/f.png: no directory", "", true},
        {"--lettering {D}/no/l.png", "cannot write {D}/no/l.png: no directory", "", true},
        {"--video {D}/f.mp4", "--video needs the ffmpeg and ffprobe programs", "PATH=/nonexistent",
         true},
    };
    for (const Case& c : cases) {
        const toolrun::Result run = toolrun::run(in(c.args), tmp(), {{c.env}});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << c.args;
        EXPECT_NE(run.output.find(in(c.problem)), std::string::npos) << c.args << "\n"
                                                                     << run.output;
        const bool oneLine = run.output.rfind("tarvaxen-capture: ", 0) == 0 &&
                             run.output.find('\n') == run.output.size() - 1;
        EXPECT_TRUE(oneLine || !c.alone) << c.args << "\n" << run.output;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"tmp"}) << c.args;
    }
}

// A sequence goes into a folder of its own: an older sequence there would mix with it.
TEST_F(CaptureOutputs, FramesRefuseAFolderInUseBeforeAnyWork) {
    fs::create_directories(dir / "old");
    std::ofstream(dir / "old" / "frame_00099.png") << "stale";
    std::ofstream(dir / "file") << "a file";
    const std::vector<std::string> before = entries(dir);
    const std::pair<const char*, const char*> cases[] = {
        {"--frames {D}/old", "tarvaxen-capture: cannot write {D}/old: the folder is not empty\n"},
        {"--frames {D}/file", "tarvaxen-capture: cannot write {D}/file: it is not a folder\n"},
    };
    for (const auto& [args, said] : cases) {
        const toolrun::Result run = toolrun::run(in(args), tmp());
        EXPECT_TRUE(exitedWith(run.status, 1)) << args;
        EXPECT_EQ(run.output, in(said));
        EXPECT_EQ(entries(dir), before) << args;
    }
}

// SIGINT or SIGTERM while a mode has an output under way: the tool stops, says what it did not
// write, exits as shells report a signal, and leaves nothing.
TEST_F(CaptureOutputs, InterruptedCapturesLeaveNothing) {
    struct Case {
        const char* args;
        int signal;
        const char* begun; // the entry that shows the output under way
        const char* path;
    };
    const Case cases[] = {
        {"--audio {D}/song.wav", SIGINT, "song.wav.part-", "{D}/song.wav"},
        {"--frames {D}/seq --fps 2 --from 600", SIGTERM, "/frame_00000.png", "{D}/seq"},
    };
    for (const Case& c : cases) {
        bool sent = false;
        toolrun::Launch launch;
        launch.watch = [&](pid_t pid, const std::string&) {
            if (sent) return;
            for (const std::string& name : entries(dir))
                if (name.find(c.begun) != std::string::npos) {
                    kill(pid, c.signal);
                    sent = true;
                    return;
                }
        };
        const toolrun::Result run = toolrun::run(in(c.args), tmp(), launch);
        ASSERT_TRUE(sent) << c.args << "\n" << run.output;
        EXPECT_TRUE(exitedWith(run.status, 128 + c.signal)) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find("interrupted; " + in(c.path) + " not written"), std::string::npos)
            << run.output;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"tmp"}) << c.args;
    }
}

// The encoder is found only in PATH's absolute directories: an empty entry, which a program
// search reads as the working directory, or a relative one would run whatever lies there.
TEST_F(CaptureOutputs, FfmpegIsNeverTakenFromTheWorkingDirectory) {
    for (const fs::path& planted : {dir / "ffmpeg", dir / "bin" / "ffmpeg"}) {
        fs::create_directories(planted.parent_path());
        std::ofstream(planted) << "#!/bin/sh\ntouch " << (dir / "ran").string() << "\n";
        fs::permissions(planted, fs::perms::owner_all);
    }
    for (const char* path : {"", ":", "/nonexistent::/nonexistent", ".", "bin", "./bin"}) {
        toolrun::Launch launch{{std::string("PATH=") + path}, dir.string(), {}, {}};
        const toolrun::Result run =
            toolrun::run(in("--video {D}/f.mp4 --fps 2 --from 600 --to 900"), tmp(), launch);
        EXPECT_TRUE(exitedWith(run.status, 1)) << "PATH=" << path << "\n" << run.output;
        EXPECT_NE(run.output.find("--video needs the ffmpeg and ffprobe programs"),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(dir / "ran")) << "PATH=" << path;
    }
}

// A name that reads as one of the encoder's protocols is still a file name.
TEST_F(CaptureOutputs, FilmNameIsAlwaysAFile) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    toolrun::Launch launch;
    launch.cwd = dir.string();
    const toolrun::Result run =
        toolrun::run("--video pipe:1.mkv --fps 2 --from 600 --to 900", tmp(), launch);
    ASSERT_TRUE(exitedWith(run.status, 0)) << run.output;
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"pipe:1.mkv", "tmp"}));
    std::ifstream film(dir / "pipe:1.mkv", std::ios::binary);
    char magic[4] = {};
    film.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic, 4), "\x1A\x45\xDF\xA3"); // a Matroska file begins so
    EXPECT_EQ(run.output.find("\x1A\x45\xDF\xA3"), std::string::npos) << "the film went to stdout";
}

// With no thread to spare nothing can be drawn (the software renderer would wait forever for
// threads it cannot have): the tool says so before any work and leaves nothing.
TEST_F(CaptureOutputs, FilmWithNoThreadToSpareFailsCleanly) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    toolrun::Launch launch;
    launch.under = toolrun::withoutSpareThreads();
    if (launch.under.empty()) GTEST_SKIP() << "prlimit or setpriv is missing";
    fs::permissions(dir, fs::perms::all); // the limited run may be another user's
    fs::permissions(tmp(), fs::perms::all);
    const toolrun::Result run =
        toolrun::run(in("--video {D}/f.mp4 --fps 2 --from 600 --to 900"), tmp(), launch);
    EXPECT_TRUE(exitedWith(run.status, 1)) << run.output;
    EXPECT_EQ(run.output.rfind("tarvaxen-capture: cannot start ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(" threads (Resource temporarily unavailable): drawing needs them"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(entries(dir), std::vector<std::string>{"tmp"});
}

TEST_F(CaptureOutputs, FilmHasTheSizeRateLengthAndSongAskedFor) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    // The title from t 600 to 900 at 10 frames per second: ten frames, one second.
    const toolrun::Result run =
        toolrun::run(in("--video {D}/title.mp4 --fps 10 --from 600 --to 900"), tmp());
    ASSERT_TRUE(exitedWith(run.status, 0)) << run.output;
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"title.mp4", "tmp"})); // nothing else left
    const std::string film = (dir / "title.mp4").string();
    const std::string video = filmprobe::probe(
        film, "v:0", "codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames");
    for (const char* expected : {"codec_name=h264", "width=1920", "height=1080", "pix_fmt=yuv420p",
                                 "r_frame_rate=10/1", "nb_read_frames=10"})
        EXPECT_NE(video.find(expected), std::string::npos) << expected << "\n" << video;
    const std::string audio = filmprobe::probe(film, "a:0", "codec_name,sample_rate,channels");
    for (const char* expected : {"codec_name=aac", "sample_rate=44100", "channels=2"})
        EXPECT_NE(audio.find(expected), std::string::npos) << expected << "\n" << audio;
    const std::string format = filmprobe::probe(film, "", "duration");
    EXPECT_NEAR(std::stod(format.substr(format.find('=') + 1)), 1.0, 0.05) << format;

    // The title reaches into the top third of the screen and leaves the bottom third black: the
    // film must not turn it upside down.
    const std::vector<std::uint8_t> rgb = filmprobe::firstFrame(film);
    ASSERT_EQ(rgb.size(), 3u * 1920 * 1080);
    const std::size_t third = rgb.size() / 3;
    const long top = std::accumulate(rgb.begin(), rgb.begin() + third, 0L);
    const long bottom = std::accumulate(rgb.end() - third, rgb.end(), 0L);
    EXPECT_GT(top, 100 * bottom + 1000000) << top << " " << bottom;
}

// A film that reaches the show's end ends its sound as the intro does: faded to silence over
// the last quarter second, not cut. Heard through ffmpeg's own AAC decoder, so what is checked
// is the envelope (the coding moves single samples), window by window of 10 ms.
TEST_F(CaptureOutputs, FilmSoundFadesToSilenceAtTheShowsEnd) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    const int from = driver::kTimelineEndUnits - 183; // 0.549 s before the end
    const toolrun::Result run =
        toolrun::run(in("--video {D}/end.mp4 --fps 1 --from " + std::to_string(from) + " --to " +
                        std::to_string(driver::kTimelineEndUnits)),
                     tmp());
    ASSERT_TRUE(exitedWith(run.status, 0)) << run.output;
    const std::string film = (dir / "end.mp4").string();
    const std::string format = filmprobe::probe(film, "a:0", "duration");
    const double seconds = std::stod(format.substr(format.find('=') + 1));
    const auto frames = static_cast<std::size_t>(seconds * 44100 + 0.5);
    const std::vector<float> pcm = filmprobe::sound(film, frames);
    ASSERT_EQ(pcm.size(), 2 * frames) << format;

    constexpr std::size_t kWindow = 441, kFade = 11025;
    const auto peakOf = [&](std::size_t first) {
        float peak = 0;
        for (std::size_t k = 2 * first; k < 2 * (first + kWindow); ++k)
            peak = std::max(peak, std::abs(pcm[k]));
        return peak;
    };
    float before = 0; // the loudest window of the 100 ms before the fade
    for (std::size_t w = frames - kFade - 10 * kWindow; w < frames - kFade; w += kWindow)
        before = std::max(before, peakOf(w));
    ASSERT_GT(before, 0.05f) << "the show's last chord is heard before the fade";
    // Inside the fade no window is louder than the line to silence allows, with room for the
    // coding's error; the last window is silent.
    for (std::size_t w = frames - kFade; w + kWindow <= frames; w += kWindow) {
        const double left = double(frames - w) / kFade;
        EXPECT_LE(peakOf(w), before * left + 0.02) << (frames - w) << " frames before the end";
    }
    EXPECT_LT(peakOf(frames - kWindow), 0.01f) << "the sound ends in silence, not a cut";
}

TEST_F(CaptureOutputs, InterruptedExportLeavesNoFile) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    bool sent = false, partialSeen = false;
    // Interrupted once the first frame has gone to the encoder: the partial film exists then.
    toolrun::Launch launch;
    launch.watch = [&](pid_t pid, const std::string& output) {
        if (sent || output.find(" frames") == std::string::npos) return;
        for (const std::string& name : entries(dir))
            partialSeen = partialSeen || name.rfind("long.mp4.part-", 0) == 0;
        kill(pid, SIGINT);
        sent = true;
    };
    const toolrun::Result run =
        toolrun::run(in("--video {D}/long.mp4 --fps 10 --from 600"), tmp(), launch);
    ASSERT_TRUE(sent) << run.output;
    EXPECT_TRUE(partialSeen);
    EXPECT_TRUE(exitedWith(run.status, 128 + SIGINT)) << run.output;
    EXPECT_NE(run.output.find("interrupted; " + (dir / "long.mp4").string() + " not written"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(entries(dir), std::vector<std::string>{"tmp"});
}

TEST_F(CaptureOutputs, ContactSheetHoldsOneTilePerStill) {
    // Stills at 600, 9600, 18600 and 27600: one row of four, none in the fluid window.
    const toolrun::Result run =
        toolrun::run(in("--contact-sheet {D}/sheet.png --every 9000 --from 600"), tmp());
    ASSERT_TRUE(exitedWith(run.status, 0)) << run.output;
    std::ifstream png(dir / "sheet.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    const auto big32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(std::memcmp(header + 1, "PNG", 3), 0);
    EXPECT_EQ(big32(16), 4 + 4 * 324); // width
    EXPECT_EQ(big32(20), 4 + 184);     // height
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"sheet.png", "tmp"}));
}

} // namespace
