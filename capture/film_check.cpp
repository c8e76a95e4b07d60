// ffprobe counts the video stream's packets (one per frame; no decoding, so a long film is
// checked in seconds) and reports the container's duration as key=value lines.
#include "capture/film_check.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace capture {

namespace {

constexpr std::size_t kMostOutput = 1 << 16;

struct Probe {
    bool ran = false;
    int status = 0;
    std::string output; // stdout and stderr together
};

Probe runProbe(std::vector<std::string> argv) {
    Probe probe;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return probe;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, as the encoder: a Ctrl-C reaches the tool, which decides.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int s : {SIGINT, SIGTERM, SIGPIPE, SIGHUP})
        sigaddset(&signals, s);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawn(&child, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[1]);
    if (error == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (probe.output.size() < kMostOutput) probe.output.append(buffer, std::size_t(n));
        }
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
    const std::size_t video = probe.output.find("codec_type=video");
    if (video == std::string::npos) return "it holds no video stream";
    if (probe.output.find("codec_type=audio") == std::string::npos) return "it holds no sound";
    const std::string counted = valueOf(probe.output, "nb_read_packets", video);
    if (counted != std::to_string(frames))
        return "it holds " + (counted.empty() ? "an unknown number" : counted) + " of the " +
               std::to_string(frames) + " frames";
    const double seconds = std::strtod(valueOf(probe.output, "duration").c_str(), nullptr);
    const double expected = static_cast<double>(frames) / fps;
    if (std::fabs(seconds - expected) > 1.0 / fps + 0.1)
        return "it lasts " + std::to_string(seconds) + " s instead of " + std::to_string(expected) +
               " s";
    return "";
}

} // namespace capture
