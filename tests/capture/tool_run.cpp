// The tool runs from an argument vector through posix_spawn; its stdout and stderr share one
// pipe, read with a short poll timeout so that a watcher also sees a tool that prints nothing.
#include "tool_run.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

// The test's own environment, passed on to the tool except where the launch overrides it.
extern char** environ;

namespace toolrun {

namespace {

// system returns 0 only when the shell's command -v resolves the name.
bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Words split at runs of whitespace, with no quoting: "a  b" gives two arguments.
Result run(const std::string& args, const std::filesystem::path& tmp, const Launch& launch) {
    std::vector<std::string> split;
    std::istringstream words(args);
    for (std::string w; words >> w;)
        split.push_back(w);
    return runArgs(split, tmp, launch);
}

Result runArgs(const std::vector<std::string>& args, const std::filesystem::path& tmp,
               const Launch& launch) {
    // A wrapper comes first, so the tool becomes its last program argument.
    std::vector<std::string> argv = launch.under;
    // Another build of the tool may be put to the same tests, to compare.
    const char* other = std::getenv("TARVAXEN_CAPTURE_UNDER_TEST");
    // An unset or empty override falls back to TARVAXEN_CAPTURE.
    argv.push_back(other && *other ? other : TARVAXEN_CAPTURE);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = launch.env;
    env.insert(env.end(), {"SDL_VIDEODRIVER=offscreen", "TMPDIR=" + tmp.string()});
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The key keeps its '=', so "PATH=" does not match "PATHX=1"; an entry with no '=' yields
        // an empty key, which matches every override, so it is dropped.
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || mine.rfind(key, 0) == 0;
        if (!overridden) env.push_back(entry);
    }
    // These point into argv and env, which must stay unchanged until the spawn.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    for (std::string& e : env)
        cenv.push_back(e.data());
    cargv.push_back(nullptr);
    cenv.push_back(nullptr);

    Result result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go to the same write end, so their output arrives interleaved in the order
    // written.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // The child must not hold the read end, or it could read its own output.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Actions run in order, so closing 1 or 2 here undoes the dup2 above.
    for (const int fd : launch.closed)
        posix_spawn_file_actions_addclose(&actions, fd);
    if (!launch.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // Only the child now holds the write end, so read returns 0 once the child's side is closed.
    close(fds[1]);
    if (error == 0) {
        char buffer[4096];
        for (;;) {
            pollfd readable{fds[0], POLLIN, 0};
            // The 5 ms timeout lets watch run even while the tool prints nothing.
            if (poll(&readable, 1, 5) > 0) {
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                result.output.append(buffer, static_cast<std::size_t>(n));
            }
            if (launch.watch) launch.watch(pid, result.output);
            const std::size_t lineEnd = result.output.find('\n');
            // Truncating to the first line and leaving closes the read end, so the tool's further
            // writes fail as under head -n1.
            if (launch.firstLineOnly && lineEnd != std::string::npos) {
                result.output.resize(lineEnd + 1);
                break;
            }
        }
        close(fds[0]);
        fds[0] = -1;
        // status stays -1 when the spawn failed.
        waitpid(pid, &result.status, 0);
    }
    // Still open only when the spawn failed.
    if (fds[0] >= 0) close(fds[0]);
    return result;
}

// A process killed by a signal never matches.
bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

std::vector<std::string> withoutSpareThreads() {
    if (!onPath("prlimit")) return {};
    // Limit 1: the tool itself is the one process its user may have.
    std::vector<std::string> under = {"prlimit", "--nproc=1", "--"};
    // Without root the process limit alone binds the tool.
    if (geteuid() != 0) return under;
    if (!onPath("setpriv")) return {};
    // prlimit sets the limit, then setpriv switches user before the tool starts.
    under.insert(under.end(), {"setpriv", "--reuid=54321", "--regid=54321", "--clear-groups"});
    return under;
}

} // namespace toolrun
