// Runs the capture tool for the command-line tests: headless, with its own TMPDIR and the
// caller's environment overrides, working directory and wrapper program, watched while it runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace toolrun {

struct Result {
    int status = -1; // the exit status of waitpid
    std::string output;
};

struct Launch {
    std::vector<std::string> env;   // NAME=value entries that replace the test's own
    std::string cwd;                // "" for the test's own working directory
    std::vector<std::string> under; // a program and its arguments that run the tool
    // Called with the tool's pid and its output so far, as output arrives and every few ms.
    std::function<void(pid_t, const std::string&)> watch;
    std::vector<int> closed;    // standard descriptors the tool starts without
    bool firstLineOnly = false; // the reader goes away after the first line, as `| head -n1`
};

// Runs the tool with `args` split at spaces and TMPDIR=tmp; returns once it has ended.
Result run(const std::string& args, const std::filesystem::path& tmp, const Launch& launch = {});

// The same with the arguments as they are, for names with spaces or control characters.
Result runArgs(const std::vector<std::string>& args, const std::filesystem::path& tmp,
               const Launch& launch = {});

bool exitedWith(int status, int code);

// A wrapper under which the tool can start no thread or process: prlimit, and as root, which
// the limit does not bind, setpriv to an otherwise unused user. Empty when the system lacks them.
// Files the tool writes under it must be in a directory anyone may write to.
std::vector<std::string> withoutSpareThreads();

} // namespace toolrun
