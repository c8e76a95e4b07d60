// The tool under hostile conditions, run from the command line: special files and links under
// the output's name, closed or vanishing standard streams, encoders that fail or lie, signals,
// and limits on threads and memory. Each case runs in a folder of its own and checks the exit
// status, what the tool says, that a file already under the name keeps its bytes, and what the
// folder (with the run's TMPDIR) holds afterwards: the new output or nothing, never a leftover.
#include "film_probe.h"
#include "scratch_dir.h"
#include "tool_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char kOld[] = "the file that stood there, which must survive";
constexpr std::size_t kSongWavBytes = 44 + 6356992u * 4;

constexpr std::chrono::seconds kLongestRun{240};

pid_t lastTool = -1; // the pid of the case's run, for checks outside its folder

struct Case {
    std::string what;
    std::vector<std::string> args;      // {D} stands for the case's folder
    int code;                           // the exit status (128 + the signal when stopped by one)
    std::string said;                   // what the output holds, {D} replaced; "" to hear nothing
    std::vector<std::string> left;      // the folder's entries afterwards, besides tmp and bin
    std::vector<std::string> kept = {}; // files that still hold kOld
    std::function<void(const fs::path&)> plant = {}; // what stands there before
    std::function<void(toolrun::Launch&, const fs::path&)> launch = {};
    std::function<void(const fs::path&, const std::string&)> verify = {}; // and the output
    int lines = -1; // lines of output, -1: any
    bool needsRoot = false;
    int orCode = -1; // another exit status as good as `code`
};

void writeOld(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << kOld;
}

// A program named ffmpeg in the case's bin/ with the script's body, first on PATH.
std::function<void(toolrun::Launch&, const fs::path&)> fakeEncoder(std::string body) {
    return [body](toolrun::Launch& launch, const fs::path& d) {
        fs::create_directories(d / "bin");
        std::ofstream(d / "bin" / "ffmpeg") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(d / "bin" / "ffmpeg", fs::perms::owner_all);
        launch.env.push_back("PATH=" + (d / "bin").string() + ":/usr/bin:/bin");
    };
}

// Sends the signals once an entry whose name holds `begun` appears in the folder.
std::function<void(toolrun::Launch&, const fs::path&)> signalWhen(std::string begun,
                                                                  std::vector<int> signals) {
    return [=](toolrun::Launch& launch, const fs::path& d) {
        auto sent = std::make_shared<bool>(false);
        launch.watch = [=](pid_t pid, const std::string&) {
            if (*sent) return;
            for (const std::string& name : scratch::entries(d))
                if (name.find(begun) != std::string::npos) {
                    for (const int signal : signals)
                        kill(pid, signal);
                    *sent = true;
                    return;
                }
        };
    };
}

bool mountSmallDisk(const fs::path& at, const char* size) {
    fs::create_directories(at);
    const std::string command =
        "mount -t tmpfs -o size=" + std::string(size) + " tmpfs '" + at.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

void unmount(const fs::path& at) {
    std::system(("umount '" + at.string() + "' 2>/dev/null").c_str());
}

std::vector<std::string> leftEntries(const fs::path& d) {
    std::vector<std::string> names;
    for (const std::string& name : scratch::entries(d))
        if (name != "tmp" && name != "bin" && name.rfind("bin/", 0) != 0) names.push_back(name);
    return names;
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class HostileConditions : public ToolScratch {
  protected:
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            runCase(c, dir / ("case" + std::to_string(ran_++)));
    }

  private:
    int ran_ = 0;

    static void runCase(const Case& c, const fs::path& d) {
        if (c.needsRoot && geteuid() != 0) {
            std::printf("[  SKIPPED ] %s: needs root\n", c.what.c_str());
            return;
        }
        fs::create_directories(d / "tmp");
        if (c.plant) c.plant(d);
        toolrun::Launch launch;
        if (c.launch) c.launch(launch, d);
        const auto watch = launch.watch;
        const auto started = std::chrono::steady_clock::now();
        launch.watch = [watch, started](pid_t pid, const std::string& output) {
            lastTool = pid;
            if (watch) watch(pid, output);
            // A bound, so that a run that hangs fails instead of stopping the test.
            if (std::chrono::steady_clock::now() - started > kLongestRun) kill(pid, SIGKILL);
        };
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(within(d, a));
        const toolrun::Result run = toolrun::runArgs(args, d / "tmp", launch);
        SCOPED_TRACE(c.what + "\n" + run.output);
        std::printf("[     CASE ] %s: %s %d\n", c.what.c_str(),
                    WIFEXITED(run.status) ? "exit" : "signal",
                    WIFEXITED(run.status) ? WEXITSTATUS(run.status) : WTERMSIG(run.status));
        EXPECT_TRUE(toolrun::exitedWith(run.status, c.code) ||
                    (c.orCode >= 0 && toolrun::exitedWith(run.status, c.orCode)))
            << "status " << run.status;
        const std::size_t heard =
            run.output.find(c.said.empty() ? "tarvaxen-capture: " : within(d, c.said));
        EXPECT_EQ(heard != std::string::npos, !c.said.empty());
        if (c.lines >= 0) {
            EXPECT_EQ(lineCount(run.output), c.lines);
        }
        for (const std::string& name : c.kept)
            EXPECT_EQ(scratch::contents(d / name), kOld) << name;
        std::vector<std::string> left = c.left;
        std::sort(left.begin(), left.end());
        EXPECT_EQ(leftEntries(d), left);
        if (c.verify) c.verify(d, run.output);
    }
};

// A device, a FIFO, a link or a hard-linked file under the name is left as it is; a regular file
// is replaced with its mode kept; names stay one line in messages; a folder that a rename cannot
// replace is refused before any work; dead runs' leftovers go, a live run's stay.
TEST_F(HostileConditions, OutputsHoldAWholeFileOrWhatStoodThere) {
    const std::string longName(242, 'n');
    const std::string dead = [] {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return std::to_string(child);
    }();
    const std::string live = std::to_string(getpid());
    std::vector<Case> cases = {
        {"a device",
         {"--audio", "{D}/dev"},
         1,
         "cannot write {D}/dev: it is a device\n",
         {"dev"},
         {},
         [](const fs::path& d) { mknod((d / "dev").c_str(), S_IFCHR | 0666, makedev(1, 3)); },
         {},
         [](const fs::path& d, const std::string&) {
             EXPECT_TRUE(fs::is_character_file(d / "dev"));
         },
         1,
         true},
        {"a FIFO",
         {"--audio", "{D}/fifo"},
         1,
         "cannot write {D}/fifo: it is a FIFO\n",
         {"fifo"},
         {},
         [](const fs::path& d) { mkfifo((d / "fifo").c_str(), 0644); },
         {},
         [](const fs::path& d, const std::string&) { EXPECT_TRUE(fs::is_fifo(d / "fifo")); },
         1},
        {"a link",
         {"--contact-sheet", "{D}/link.png"},
         1,
         "cannot write {D}/link.png: it is a symbolic link",
         {"link.png", "old"},
         {"old"},
         [](const fs::path& d) {
             writeOld(d / "old");
             fs::create_symlink(d / "old", d / "link.png");
         },
         {},
         [](const fs::path& d, const std::string&) { EXPECT_TRUE(fs::is_symlink(d / "link.png")); },
         1},
        {"a hard link",
         {"--frame", "600", "--out", "{D}/old.png"},
         1,
         "cannot write {D}/old.png: it has 2 hard links",
         {"old.png", "twin.png"},
         {"old.png", "twin.png"},
         [](const fs::path& d) {
             writeOld(d / "old.png");
             fs::create_hard_link(d / "old.png", d / "twin.png");
         },
         {},
         {},
         1},
        {"a private file under the longest legal name",
         {"--audio", "{D}/" + longName + ".wav"},
         0,
         "",
         {longName + ".wav"},
         {},
         [&](const fs::path& d) {
             writeOld(d / (longName + ".wav"));
             fs::permissions(d / (longName + ".wav"),
                             fs::perms::owner_read | fs::perms::owner_write);
         },
         {},
         [&](const fs::path& d, const std::string&) {
             const fs::path song = d / (longName + ".wav");
             EXPECT_EQ(fs::file_size(song), kSongWavBytes);
             EXPECT_EQ(fs::status(song).permissions(),
                       fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"a newline in the name",
         {"--audio", "{D}/no\ndir/x.wav"},
         1,
         "tarvaxen-capture: cannot write \"{D}/no\\ndir/x.wav\": no directory \"{D}/no\\ndir\"\n",
         {},
         {},
         {},
         {},
         {},
         1},
        {"the working folder as .",
         {"--frames", "."},
         1,
         "cannot write .: it names a folder by . or ..",
         {"empty"},
         {},
         [](const fs::path& d) { fs::create_directories(d / "empty"); },
         [](toolrun::Launch& launch, const fs::path& d) { launch.cwd = (d / "empty").string(); },
         {},
         1},
        {"an empty mount point",
         {"--frames", "{D}/mnt"},
         1,
         "cannot write {D}/mnt: it is a mount point",
         {"mnt"},
         {},
         [](const fs::path& d) { ASSERT_TRUE(mountSmallDisk(d / "mnt", "1m")); },
         {},
         [](const fs::path& d, const std::string&) { unmount(d / "mnt"); },
         1,
         true},
        {"leftovers of a dead run and of a live one, and names that only look like them",
         {"--audio", "{D}/song.wav"},
         0,
         "tarvaxen-capture: left {D}/song.wav.part-" + live +
             "-Abc123: another run may still be writing it\n",
         {"song.wav", "song.wav.part-" + live + "-Abc123", "other.png.part-" + dead + "-Xyz789",
          "lecture.part-" + dead + "-hd.mp4", "thesis.part-" + dead + "-draft1",
          "photos.part-" + dead + "-2024ab", "photos.part-" + dead + "-2024ab/photo.jpg",
          "song.wav.part-" + dead + "-Abc12", "tmp/tarvaxen-capture-" + dead + "-Qrs457",
          "tmp/tarvaxen-capture-" + dead + "-Qrs457/song.wav"},
         {"lecture.part-" + dead + "-hd.mp4", "thesis.part-" + dead + "-draft1"},
         [&](const fs::path& d) {
             writeOld(d / ("song.wav.part-" + dead + "-Abc123"));
             writeOld(d / ("other.png.part-" + dead + "-Xyz789"));
             writeOld(d / ("song.wav.part-" + live + "-Abc123"));
             writeOld(d / ("song.wav.part-" + dead + "-Abc12"));
             writeOld(d / ("lecture.part-" + dead + "-hd.mp4"));
             writeOld(d / ("thesis.part-" + dead + "-draft1"));
             writeOld(d / ("photos.part-" + dead + "-2024ab") / "photo.jpg");
             // A dead run's temporary folder, its lock file free; one without a lock file.
             writeOld(d / "tmp" / ("tarvaxen-capture-" + dead + "-Qrs456") / "song.wav");
             writeOld(d / "tmp" / ("tarvaxen-capture-" + dead + "-Qrs456") / ".partial.lock");
             writeOld(d / "tmp" / ("tarvaxen-capture-" + dead + "-Qrs457") / "song.wav");
         },
         {},
         {},
         2},
    };
    // A live run whose pid another PID namespace cannot see: its partial film and temporary
    // folder are locked, so a run there leaves them; a dead run's partial still goes.
    if (geteuid() != 0 || std::system("unshare --pid --fork true 2>/dev/null") != 0) {
        std::printf("[  SKIPPED ] a live run seen from another PID namespace: unshare --pid "
                    "needs root and a kernel that permits it\n");
    } else {
        auto held = std::make_shared<std::vector<int>>();
        const auto holdLock = [held](const fs::path& lock) {
            const int fd = open(lock.c_str(), O_RDWR);
            ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << lock;
            held->push_back(fd);
        };
        const std::string liveTemp = "tmp/tarvaxen-capture-" + live + "-Qrs456";
        cases.push_back({"a live run seen from another PID namespace",
                         {"--audio", "{D}/song.wav"},
                         0,
                         "tarvaxen-capture: left {D}/song.wav.part-" + live +
                             "-Abc123: another run may still be writing it\n",
                         {"song.wav", "song.wav.part-" + live + "-Abc123", liveTemp,
                          liveTemp + "/.partial.lock", liveTemp + "/song.wav"},
                         {"song.wav.part-" + live + "-Abc123", liveTemp + "/song.wav"},
                         [=](const fs::path& d) {
                             writeOld(d / ("song.wav.part-" + live + "-Abc123"));
                             writeOld(d / ("song.wav.part-" + dead + "-Abc124"));
                             writeOld(d / liveTemp / "song.wav");
                             writeOld(d / liveTemp / ".partial.lock");
                             holdLock(d / ("song.wav.part-" + live + "-Abc123"));
                             holdLock(d / liveTemp / ".partial.lock");
                         },
                         [](toolrun::Launch& launch, const fs::path&) {
                             launch.under = {"unshare", "--pid", "--fork"};
                         },
                         [held](const fs::path&, const std::string&) {
                             for (const int fd : *held)
                                 close(fd);
                         },
                         2,
                         true});
    }
    runCases(cases);
}

// A closed standard stream is no place for an output; a reader that goes away stops the capture
// as SIGTERM would.
TEST_F(HostileConditions, StandardStreamsClosedOrGone) {
    const std::vector<Case> cases = {
        {"stderr closed",
         {"--frame", "600", "--out", "{D}/f.png"},
         0,
         "",
         {"f.png"},
         {},
         {},
         [](toolrun::Launch& launch, const fs::path&) { launch.closed = {2}; },
         [](const fs::path& d, const std::string&) {
             const std::string png = scratch::contents(d / "f.png");
             EXPECT_EQ(png.substr(1, 3), "PNG");
             EXPECT_EQ(png.find("caption font"), std::string::npos);
         }},
        {"all three closed",
         {"--audio", "{D}/a.wav"},
         0,
         "",
         {"a.wav"},
         {},
         {},
         [](toolrun::Launch& launch, const fs::path&) {
             launch.closed = {0, 1, 2};
         },
         [](const fs::path& d, const std::string&) {
             EXPECT_EQ(scratch::contents(d / "a.wav").substr(0, 4), "RIFF");
             EXPECT_EQ(fs::file_size(d / "a.wav"), kSongWavBytes);
         }},
        {"the reader of stderr gone after a line",
         {"--frames", "{D}/seq", "--fps", "10", "--from", "600", "--to", "900"},
         128 + SIGPIPE,
         "",
         {},
         {},
         {},
         [](toolrun::Launch& launch, const fs::path&) { launch.firstLineOnly = true; }},
    };
    runCases(cases);
}

// The film is renamed over the old one only when ffprobe reads it with the frames and length
// asked for, whatever the encoder's exit code says; a dead encoder is noticed during the fluid's
// catch-up steps, not after them; the container is the one the name asks for.
TEST_F(HostileConditions, EncoderFaultsLoseNoFilm) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    const std::vector<std::string> film = {"--video", "{D}/f.mp4", "--fps", "2",
                                           "--from",  "600",       "--to",  "900"};
    const auto oldFilm = [](const fs::path& d) { writeOld(d / "f.mp4"); };
    const std::string kPadding(40000, '.'); // an old film that fills most of the small disk
    const std::string takesAll = "cat >/dev/null\n";
    const std::string outputName = "for last; do :; done\nout=${last#file:}\n";
    // The real encoder, told to keep only the first frame of those it reads.
    const std::string oneFrame =
        "last=\nfor a; do shift; [ -n \"$last\" ] && set -- \"$@\" \"$last\"; last=$a; done\n"
        "exec /usr/bin/ffmpeg \"$@\" -vf 'select=eq(n\\,0)' -fps_mode passthrough \"$last\"";
    const std::vector<Case> cases = {
        {"an encoder that writes nothing and exits 0",
         film,
         1,
         "tarvaxen-capture: cannot encode {D}/f.mp4: ffprobe cannot read it",
         {"f.mp4"},
         {"f.mp4"},
         oldFilm,
         fakeEncoder(takesAll + "exit 0")},
        {"an encoder that writes rubbish and exits 0",
         film,
         1,
         "tarvaxen-capture: cannot encode {D}/f.mp4: ffprobe cannot read it",
         {"f.mp4"},
         {"f.mp4"},
         oldFilm,
         fakeEncoder(takesAll + outputName + "printf 'no film' > \"$out\"\nexit 0")},
        {"an encoder that fails at once",
         film,
         1,
         "tarvaxen-capture: cannot encode {D}/f.mp4: ffmpeg stopped with exit code 3",
         {"f.mp4"},
         {"f.mp4"},
         oldFilm,
         fakeEncoder("exit 3")},
        {"an encoder that stops after a frame",
         film,
         1,
         "tarvaxen-capture: cannot encode {D}/f.mp4: it holds 1 of the 2 frames",
         {"f.mp4"},
         {"f.mp4"},
         oldFilm,
         fakeEncoder(oneFrame)},
        {"an encoder dead before the fluid's catch-up",
         {"--video", "{D}/f.mp4", "--fps", "10", "--from", "4000", "--to", "4000"},
         1,
         "tarvaxen-capture: cannot encode {D}/f.mp4: ffmpeg stopped with exit code 3",
         {"f.mp4"},
         {"f.mp4"},
         oldFilm,
         fakeEncoder("exit 3"),
         [](const fs::path&, const std::string& output) {
             // 192 fluid steps lie before t 4000; the first one finds the encoder gone.
             const std::regex progress("(^|\n)[0-9]+/[0-9]+ frames");
             EXPECT_LE(std::distance(std::sregex_iterator(output.begin(), output.end(), progress),
                                     std::sregex_iterator()),
                       1);
         }},
        {"a name no container goes by",
         {"--video", "{D}/f.ogv"},
         1,
         "tarvaxen-capture: cannot write {D}/f.ogv: a film's name ends in .mp4",
         {},
         {},
         {},
         {},
         {},
         1},
        {"a WebM film",
         {"--video", "{D}/f.webm", "--fps", "2", "--from", "600", "--to", "900"},
         0,
         "",
         {"f.webm"},
         {},
         {},
         {},
         [](const fs::path& d, const std::string&) {
             const std::string video =
                 filmprobe::probe((d / "f.webm").string(), "v:0", "codec_name,nb_read_frames");
             EXPECT_NE(video.find("codec_name=vp9"), std::string::npos) << video;
             EXPECT_NE(video.find("nb_read_frames=2"), std::string::npos) << video;
         }},
        {"a disk too small for old and new film",
         {"--video", "{D}/full/f.mp4", "--fps", "2", "--from", "600", "--to", "900"},
         1,
         "tarvaxen-capture: cannot ",
         {"full", "full/f.mp4"},
         {},
         [&](const fs::path& d) {
             ASSERT_TRUE(mountSmallDisk(d / "full", "64k"));
             std::ofstream(d / "full" / "f.mp4", std::ios::binary) << kOld << kPadding;
         },
         {},
         [&](const fs::path& d, const std::string&) {
             EXPECT_EQ(scratch::contents(d / "full" / "f.mp4"), kOld + kPadding);
             unmount(d / "full");
         },
         -1,
         true},
        {"a disk too small for one frame of a sequence",
         {"--frames", "{D}/full/seq", "--fps", "10", "--from", "600", "--to", "900"},
         1,
         ": No space left on device; {D}/full/seq not written\n",
         {"full"},
         {},
         [&](const fs::path& d) { ASSERT_TRUE(mountSmallDisk(d / "full", "64k")); },
         {},
         [&](const fs::path& d, const std::string&) { unmount(d / "full"); },
         -1,
         true},
    };
    runCases(cases);
}

// Signals stop a capture with nothing left; a second one ends it at once; a start that cannot
// have its threads or address space says so before any work.
TEST_F(HostileConditions, SignalsAndLimits) {
    const std::vector<Case> cases = {
        {"SIGHUP while the song renders",
         {"--audio", "{D}/song.wav"},
         128 + SIGHUP,
         "tarvaxen-capture: interrupted; {D}/song.wav not written",
         {"song.wav"},
         {"song.wav"},
         [](const fs::path& d) { writeOld(d / "song.wav"); },
         signalWhen("song.wav.part-", {SIGHUP})},
        // Two signals of one kind sent at once may arrive as one; the two kinds may arrive in
        // either order, and the one that ends the run is the status.
        {"SIGINT and SIGTERM",
         {"--audio", "{D}/song.wav"},
         128 + SIGTERM,
         "tarvaxen-capture: stopped at once by a second signal",
         {},
         {},
         {},
         signalWhen("song.wav.part-", {SIGINT, SIGTERM}),
         {},
         -1,
         false,
         128 + SIGINT},
        {"SIGINT while notes are written",
         {"--notes", "{D}/notes"},
         128 + SIGINT,
         "tarvaxen-capture: interrupted; {D}/notes not written",
         {},
         {},
         {},
         signalWhen("/left/i", {SIGINT})},
    };
    runCases(cases);

    // AddressSanitizer reserves terabytes of shadow memory at start, so a tool built with it
    // cannot start under any address-space limit at all.
#if !defined(__SANITIZE_ADDRESS__)
    const std::vector<Case> limits = {
        {"no address space to draw in",
         {"--frame", "600", "--out", "{D}/f.png"},
         1,
         "tarvaxen-capture: drawing needs about 1200 MiB of address space; the limit (ulimit -v) "
         "allows 700 MiB\n",
         {},
         {},
         {},
         [](toolrun::Launch& launch, const fs::path&) {
             launch.under = {"prlimit", "--as=" + std::to_string(700L << 20), "--"};
         },
         {},
         1},
        // Below what the song's buffers take, a start that asks for them says so, and a capture
        // that draws still starts far enough to say what drawing needs; the old film stays.
        {"no address space for the song",
         {"--audio", "{D}/song.wav"},
         1,
         "tarvaxen-capture: not enough memory for the song's render (",
         {"song.wav"},
         {"song.wav"},
         [](const fs::path& d) { writeOld(d / "song.wav"); },
         [](toolrun::Launch& launch, const fs::path&) {
             launch.under = {"prlimit", "--as=" + std::to_string(128L << 20), "--"};
         },
         {},
         1},
        {"a quarter of a gigabyte of address space",
         {"--frame", "600", "--out", "{D}/f.png"},
         1,
         "tarvaxen-capture: drawing needs about 1200 MiB of address space; the limit (ulimit -v) "
         "allows 256 MiB\n",
         {},
         {},
         {},
         [](toolrun::Launch& launch, const fs::path&) {
             launch.under = {"prlimit", "--as=" + std::to_string(256L << 20), "--"};
         },
         {},
         1},
    };
    runCases(limits);
#endif

    toolrun::Launch limited;
    limited.under = toolrun::withoutSpareThreads();
    if (limited.under.empty()) GTEST_SKIP() << "prlimit or setpriv is missing";
    runCases({{"no thread to spare",
               {"--frame", "600", "--out", "{D}/f.png"},
               1,
               " threads (Resource temporarily unavailable): drawing needs them",
               {},
               {},
               {},
               [limited](toolrun::Launch& launch, const fs::path&) {
                   launch = limited;
                   // Under the sanitizers the leak check at exit needs a thread of its own,
                   // which this run forbids; elsewhere the setting means nothing.
                   launch.env.push_back("ASAN_OPTIONS=detect_leaks=0");
               },
               {},
               1}});
}

// TMPDIR that names no usable folder: the film's song goes to the system's temporary folder,
// and nothing is left there either.
TEST_F(HostileConditions, BadTmpdirFallsBackToTheSystemsFolder) {
    if (!filmprobe::toolsPresent()) GTEST_SKIP() << "ffmpeg and ffprobe are not on PATH";
    const auto withTmpdir = [](std::string value) {
        return [value](toolrun::Launch& launch, const fs::path& d) {
            launch.env = {"TMPDIR=" + within(d, value)};
            launch.cwd = d.string();
        };
    };
    const auto nothingInSystemTmp = [](const fs::path&, const std::string&) {
        const std::string mine = "tarvaxen-capture-" + std::to_string(lastTool) + "-";
        for (const auto& e : fs::directory_iterator("/tmp"))
            EXPECT_NE(e.path().filename().string().rfind(mine, 0), 0u) << e.path();
    };
    const std::vector<std::string> film = {"--video", "{D}/f.mp4", "--fps", "1",
                                           "--from",  "600",       "--to",  "600"};
    const std::vector<Case> cases = {
        {"TMPDIR missing",
         film,
         0,
         "",
         {"f.mp4"},
         {},
         {},
         withTmpdir("{D}/missing"),
         nothingInSystemTmp},
        {"TMPDIR a file",
         film,
         0,
         "",
         {"f.mp4", "file"},
         {},
         [](const fs::path& d) { writeOld(d / "file"); },
         withTmpdir("{D}/file"),
         nothingInSystemTmp},
        {"TMPDIR empty", film, 0, "", {"f.mp4"}, {}, {}, withTmpdir(""), nothingInSystemTmp},
        {"TMPDIR relative", film, 0, "", {"f.mp4"}, {}, {}, withTmpdir("tmp"), nothingInSystemTmp},
    };
    runCases(cases);
}

} // namespace
