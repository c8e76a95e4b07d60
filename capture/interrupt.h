// Ctrl-C, termination requests, a hang-up and a closed output pipe during a long capture: while
// an InterruptScope lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE only note the signal, so the
// capture can stop at the next frame, remove what it had begun and exit non-zero; outside a
// scope they keep their usual effect. A second SIGINT, SIGTERM or SIGHUP ends the process at
// once (for a capture stuck where it cannot look), after removing the partial files
// (host/output.h) and killing the encoder; what remains is cleared by a later run writing the
// same name. Also the tool's one-line failure report. Main thread only.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>

namespace capture {

class InterruptScope {
  public:
    InterruptScope();
    ~InterruptScope(); // puts the previous handlers back
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

  private:
    static constexpr int kSignals = 4;
    struct sigaction previous_[kSignals] = {};
};

// The signal that asked the capture to stop, or 0.
const volatile std::sig_atomic_t& interruptSignal();

// Writes "tarvaxen-capture: <reason>" as one line on stderr and returns the exit code 1.
int fail(const std::string& reason);

// Reports on stderr that the capture was interrupted and `path` not written, and returns the
// exit code for a capture ended by the signal: 128 + its number, as shells report it.
int interrupted(const std::string& path);

// The encoder process to kill if a second signal ends the process, or -1.
void noteChild(pid_t child);

} // namespace capture
