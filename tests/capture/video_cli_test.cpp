// The film and contact-sheet modes from the command line: every mistake fails with a clear
// message and leaves nothing behind; a short film has the size, rate, length and song asked for;
// Ctrl-C during an export leaves no file; a contact sheet has one tile per still.
#include "film_probe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1; // the exit status of waitpid
    std::string output;
};

// Runs the tool with `args` split at spaces, headless, with TMPDIR and any `env` overrides;
// `watch` sees the output as it grows and the tool's pid.
ToolRun runTool(const std::string& args, const fs::path& tmp, std::vector<std::string> env = {},
                const std::function<void(pid_t, const std::string&)>& watch = {}) {
    std::vector<std::string> argv = {TARVAXEN_CAPTURE};
    std::istringstream words(args);
    for (std::string w; words >> w;)
        argv.push_back(w);
    env.insert(env.end(), {"SDL_VIDEODRIVER=offscreen", "TMPDIR=" + tmp.string()});
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || mine.rfind(key, 0) == 0;
        if (!overridden) env.push_back(entry);
    }
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    for (std::string& e : env)
        cenv.push_back(e.data());
    cargv.push_back(nullptr);
    cenv.push_back(nullptr);

    ToolRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
            run.output.append(buffer, static_cast<std::size_t>(n));
            if (watch) watch(pid, run.output);
        }
        waitpid(pid, &run.status, 0);
    }
    close(fds[0]);
    return run;
}

bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

class CaptureOutputs : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvaxen-video-cli-" + std::to_string(getpid()));
        fs::create_directories(tmp());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path tmp() const { return dir / "tmp"; }
    // The arguments with every {D} replaced by the test's directory.
    std::string in(std::string args) const {
        for (std::size_t at; (at = args.find("{D}")) != std::string::npos;)
            args.replace(at, 3, dir.string());
        return args;
    }
    fs::path dir;
};

TEST_F(CaptureOutputs, MistakesFailClearlyAndLeaveNothingBehind) {
    struct Case {
        const char* args;
        const char* problem;
        const char* env;
    };
    const Case cases[] = {
        {"--video {D}/f.mp4 --from 900 --to 600", "--from: 900 lies after --to 600", ""},
        {"--video {D}/f.mp4 --fps 0", "--fps: Value 0 not in range 1 to 240", ""},
        {"--video {D}/f.mp4 --fps 241", "--fps: Value 241 not in range 1 to 240", ""},
        {"--video {D}/f.mp4 --bogus", "not expected: --bogus", ""},
        {"--video {D}/f.mp4 --frames {D}/seq", "Exactly one of", ""},
        {"--video {D}/f.mp4 --every 500", "--every requires --contact-sheet", ""},
        {"--contact-sheet {D}/s.png --every 10", "--every: Value 10 not in range", ""},
        {"--audio {D}/a.wav --to 5", "--to requires --frames, --video or --contact-sheet", ""},
        {"--video {D}/no/f.mp4", "cannot write {D}/no/f.mp4: no directory {D}/no", ""},
        {"--video {D}", "cannot write {D}: it is a directory", ""},
        {"--contact-sheet {D}/no/s.png", "cannot write {D}/no/s.png", ""},
        {"--video {D}/f.mp4", "--video needs the ffmpeg program", "PATH=/nonexistent"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(in(c.args), tmp(), {c.env});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << c.args;
        EXPECT_NE(run.output.find(in(c.problem)), std::string::npos) << c.args << "\n"
                                                                     << run.output;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"tmp"}) << c.args;
    }
}

TEST_F(CaptureOutputs, FilmHasTheSizeRateLengthAndSongAskedFor) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    // The title from t 600 to 900 at 10 frames per second: ten frames, one second.
    const ToolRun run = runTool(in("--video {D}/title.mp4 --fps 10 --from 600 --to 900"), tmp());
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

TEST_F(CaptureOutputs, InterruptedExportLeavesNoFile) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    bool sent = false, partialSeen = false;
    // Interrupted once the first frame has gone to the encoder: the partial film exists then.
    const ToolRun run = runTool(in("--video {D}/long.mp4 --fps 10 --from 600"), tmp(), {},
                                [&](pid_t pid, const std::string& output) {
                                    if (sent || output.find(" frames") == std::string::npos) return;
                                    for (const std::string& name : entries(dir))
                                        partialSeen =
                                            partialSeen || name.rfind("long.mp4.part-", 0) == 0;
                                    kill(pid, SIGINT);
                                    sent = true;
                                });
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
    const ToolRun run = runTool(in("--contact-sheet {D}/sheet.png --every 9000 --from 600"), tmp());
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
