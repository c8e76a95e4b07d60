// Ctrl-C and termination requests during a long capture: while an InterruptScope lives, SIGINT
// and SIGTERM only note the signal, so the capture can stop at the next frame, remove what it
// had begun and exit non-zero; outside a scope they keep their usual effect. Main thread only.
#pragma once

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
    struct sigaction previousInt_ {
    }, previousTerm_{};
};

// The signal that asked the capture to stop, or 0.
const volatile std::sig_atomic_t& interruptSignal();

// Reports on stderr that the capture was interrupted and `path` not written, and returns the
// exit code for a capture ended by the signal: 128 + its number, as shells report it.
int interrupted(const std::string& path);

} // namespace capture
