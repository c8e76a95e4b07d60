// The capture tool's command line: every mistake gets one named error, a pointer to --help and
// a non-zero exit; an unwritable output fails at once, naming the path, and writes nothing; --audio
// writes the whole song as a 16-bit stereo WAV, past a planted link and with no thread to spare.
#include "scratch_dir.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;
};

// Runs the tool with args as a shell reads them, in `cwd` when given.
ToolRun capture(const std::string& args, const fs::path& cwd = {}) {
    const std::string command = (cwd.empty() ? "" : "cd '" + cwd.string() + "' && ") +
                                std::string(TARVAXEN_CAPTURE) + " " + args + " 2>&1";
    ToolRun run{-1, {}};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CaptureCommandLine, MistakesNameTheProblemAndPointToTheHelp) {
    struct Case {
        const char* args;
        const char* problem;
    };
    const Case cases[] = {
        {"", "Exactly one of --audio"},
        {"--fps 30", "Exactly one of --audio"},
        {"--audio a.wav --notes d", "Exactly one of --audio"},
        {"--bogus --audio a.wav", "not expected: --bogus"},
        {"--audio a.wav stray", "not expected: stray"},
        {"--audio", "--audio"},
        // "--" ends the options: never a value, and only one argument may follow it.
        {"--lettering --", "--lettering"},
        {"--lettering l.png -- m.png", "not expected: m.png"},
        {"--lettering -- l.png m.png", "not expected: m.png"},
        {"--frames d --fps fast", "--fps"},
        {"--frame 5", "--frame requires --out"},
        {"--audio ''", "--audio: the path is empty"},
        {"--notes ''", "--notes: the path is empty"},
        {"--frames ''", "--frames: the path is empty"},
        {"--video ''", "--video: the path is empty"},
        {"--contact-sheet ''", "--contact-sheet: the path is empty"},
        {"--lettering ''", "--lettering: the path is empty"},
        {"--frame 5 --out ''", "--out: the path is empty"},
        // Numbers are decimal, as the usage shows them; the parser alone would read these.
        {"--frames d --fps 0x10", "--fps: 0x10 is not a whole decimal number"},
        {"--frame 0600 --out f.png --fps ' 60'", "--fps:  60 is not a whole decimal number"},
        // Times are read as every program reads them: the text quoted, the end named.
        {"--frames d --from 1e2", "--from: \"1e2\" is not a whole decimal number"},
        {"--frame ' 5' --out f.png", "--frame: \" 5\" is not a whole decimal number"},
        {"--frame 28884 --out f.png", "--frame: 28884 is after the end (28883)"},
        {"--frames d --to 0x10", "--to: \"0x10\" is not a whole decimal number"},
    };
    for (const Case& c : cases) {
        const ToolRun run = capture(c.args);
        EXPECT_NE(run.status, 0) << c.args;
        // One line for the mistake, one for the way to the usage, and nothing more.
        const std::size_t first = run.output.find('\n');
        ASSERT_NE(first, std::string::npos) << c.args;
        EXPECT_EQ(run.output.rfind("tarvaxen-capture: ", 0), 0u) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.substr(0, first).find(c.problem), std::string::npos) << c.args << "\n"
                                                                                  << run.output;
        EXPECT_EQ(run.output.substr(first + 1), "try 'tarvaxen-capture --help' for the usage\n")
            << c.args;
    }
}

class CaptureFiles : public ScratchDir {};

TEST_F(CaptureFiles, UnwritableOutputsFailAtOnceNamingThePath) {
    std::ofstream(dir / "file") << "not a directory";
    const fs::path song = dir / "missing" / "song.wav", notes = dir / "file" / "notes";
    for (const fs::path& path : {song, notes}) {
        const ToolRun run = capture((path == song ? "--audio " : "--notes ") + path.string());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("tarvaxen-capture: cannot "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(path.string()), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(CaptureFiles, AudioWritesTheWholeSongAsStereoPcm) {
    const fs::path song = dir / "song.wav";
    const ToolRun run = capture("--audio " + song.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::file_size(song), 44u + 6356992u * 4u);
    std::ifstream in(song, std::ios::binary);
    unsigned char header[44];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 8, 4), "WAVE");
    EXPECT_EQ(header[20] | header[21] << 8, 1); // PCM
    EXPECT_EQ(header[22] | header[23] << 8, 2); // stereo
    EXPECT_EQ(header[24] | header[25] << 8 | header[26] << 16, 44100);
    EXPECT_EQ(header[34] | header[35] << 8, 16);          // bits per sample
    EXPECT_EQ(fs::directory_iterator(dir)->path(), song); // no temporary left
}

// After "--", a name that starts with a dash is the value of the option waiting for one.
TEST_F(CaptureFiles, DoubleDashEndsTheOptions) {
    const ToolRun run = capture("--audio -- -song.wav", dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::file_size(dir / "-song.wav"), 44u + 6356992u * 4u);
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CaptureFiles, AudioWritesNothingThroughALinkPlantedBesideIt) {
    std::ofstream(dir / "victim") << "precious";
    fs::create_symlink(dir / "victim", dir / "song.wav.part");
    const ToolRun run = capture("--audio " + (dir / "song.wav").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(contents(dir / "victim"), "precious");
    EXPECT_EQ(fs::file_size(dir / "song.wav"), 44u + 6356992u * 4u);
}

// Song rendering spreads over threads; where the system has none to spare, the calling thread
// renders the same song alone.
TEST_F(CaptureFiles, AudioIsTheSameSongWithNoThreadToSpare) {
    const std::vector<std::string> limited = toolrun::withoutSpareThreads();
    if (limited.empty()) GTEST_SKIP() << "prlimit or setpriv is missing";
    fs::permissions(dir, fs::perms::all); // the limited run may be another user's
    const toolrun::Result usual = toolrun::run("--audio " + (dir / "usual.wav").string(), dir);
    ASSERT_TRUE(toolrun::exitedWith(usual.status, 0)) << usual.output;
    toolrun::Launch launch;
    launch.under = limited;
    // Under the sanitizers the leak check at exit needs a thread of its own, which this run
    // forbids; elsewhere the setting means nothing.
    launch.env = {"ASAN_OPTIONS=detect_leaks=0"};
    const toolrun::Result alone =
        toolrun::run("--audio " + (dir / "alone.wav").string(), dir, launch);
    ASSERT_TRUE(toolrun::exitedWith(alone.status, 0)) << alone.output;
    EXPECT_EQ(contents(dir / "alone.wav"), contents(dir / "usual.wav"));
}

} // namespace
