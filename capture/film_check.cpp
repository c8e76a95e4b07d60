// ffprobe counts the video stream's packets (one per frame; no decoding, so a long film is
// checked in seconds) and reports the container's duration as key=value lines.
#include "capture/film_check.h"

#include "capture/encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace capture {

namespace {

// Output kept for messages is capped at 64 KiB; reading goes on past the cap, so a talkative
// ffprobe never stalls on a full pipe.
constexpr std::size_t kMostOutput = 1 << 16;

// `ran` stays false when no pipe could be made or the program could not be spawned; `status` is
// then meaningless.
struct Probe {
    bool ran = false;
    int status = 0;
    std::string output; // stdout and stderr together
};

Probe runProbe(const std::vector<std::string>& argv) {
    Probe probe;
    int fds[2];
    // The pipe is close-on-exec, so the child keeps only the copies placed on stdout and stderr.
    if (pipe2(fds, O_CLOEXEC) != 0) return probe;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t child = -1;
    const int error = spawnHelper(&child, argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed before reading, so read returns 0 once the child has closed
    // its copies.
    close(fds[1]);
    if (error == 0) {
        char buffer[4096];
        // Reads to end of file, retrying on EINTR; bytes beyond the cap are read and dropped.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (probe.output.size() < kMostOutput) probe.output.append(buffer, std::size_t(n));
        }
        // Retries waitpid on EINTR so the child is always reaped once it ran.
        while (waitpid(child, &probe.status, 0) < 0 && errno == EINTR) {
        }
        probe.ran = true;
    }
    close(fds[0]);
    return probe;
}

// The value of the first "key=" line after position `from`, or "".
std::string valueOf(const std::string& text, const std::string& key, std::size_t from = 0) {
    const std::string wanted = key + "=";
    // Scans whole lines starting at `from`: in "codec_type=video\nnb_read_packets=120\n" from 0,
    // the first line fails and the second yields "120".
    for (std::size_t at = from; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, wanted.size(), wanted) == 0)
            return text.substr(at + wanted.size(), end - at - wanted.size());
        at = end + 1;
    }
    return "";
}

std::string firstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "no reason given" : line;
}

} // namespace

std::string checkFilm(const std::string& ffprobe, const std::string& path, long frames, int fps) {
    const Probe probe = runProbe({ffprobe, "-v", "error", "-count_packets", "-show_entries",
                                  "stream=codec_type,nb_read_packets:format=duration", "-of",
                                  "default=noprint_wrappers=1",
                                  "file:" + std::filesystem::absolute(path).string()});
    if (!probe.ran) return "ffprobe could not be started";
    if (!WIFEXITED(probe.status) || WEXITSTATUS(probe.status) != 0)
        return "ffprobe cannot read it (" + firstLine(probe.output) + ")";
    // The count is looked up after the video stream's codec_type line, so another stream's packet
    // count earlier in the output is skipped.
    const std::size_t video = probe.output.find("codec_type=video");
    if (video == std::string::npos) return "it holds no video stream";
    if (probe.output.find("codec_type=audio") == std::string::npos) return "it holds no sound";
    const std::string counted = valueOf(probe.output, "nb_read_packets", video);
    // Compared as text, so 600 frames need exactly "600"; a missing entry compares as "" and
    // fails.
    if (counted != std::to_string(frames))
        return "it holds " + (counted.empty() ? "an unknown number" : counted) + " of the " +
               std::to_string(frames) + " frames";
    // A missing duration reads as "" and strtod makes it 0 s, which fails the length test.
    const double seconds = std::strtod(valueOf(probe.output, "duration").c_str(), nullptr);
    // For example, 600 frames at 60 fps expect 10 s; 10.02 s passes and 10.05 s fails.
    const double expected = static_cast<double>(frames) / fps;
    // The container's length is the longer stream's: sound that outlasts the picture shows.
    if (std::fabs(seconds - expected) > kFilmLengthSlack)
        return "it lasts " + std::to_string(seconds) + " s instead of " + std::to_string(expected) +
               " s";
    return "";
}

} // namespace capture
