// The first signal only stores its number; everything else happens on the main thread when it
// next looks. The second one does only what a handler may: unlink, kill, _exit.
#include "capture/interrupt.h"

#include "host/output.h"

#include <unistd.h>

#include <cstdio>

namespace capture {

namespace {

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t caught = 0;
volatile pid_t encoder = -1;

void endNow(int signal) {
    host::removePartialFilesNow();
    if (encoder > 0) kill(encoder, SIGKILL);
    constexpr char kLine[] = "\ntarvaxen-capture: stopped at once by a second signal\n";
    if (write(STDERR_FILENO, kLine, sizeof kLine - 1) < 0) { /* nowhere to say it */
    }
    _exit(128 + signal);
}

void noteSignal(int signal) {
    // A closed pipe only ever asks once: the report of the stop may meet the same pipe.
    if (caught != 0 && signal != SIGPIPE) endNow(signal);
    if (caught == 0) caught = signal;
}

} // namespace

InterruptScope::InterruptScope() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignals; ++i)
        sigaction(kHandled[i], &action, &previous_[i]);
}

InterruptScope::~InterruptScope() {
    for (int i = 0; i < kSignals; ++i)
        sigaction(kHandled[i], &previous_[i], nullptr);
}

const volatile std::sig_atomic_t& interruptSignal() {
    return caught;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "tarvaxen-capture: %s\n", reason.c_str());
    return 1;
}

int interrupted(const std::string& path) {
    std::fprintf(stderr, "\ntarvaxen-capture: interrupted; %s not written\n",
                 host::shown(path).c_str());
    return 128 + caught;
}

void noteChild(pid_t child) {
    encoder = child;
}

} // namespace capture
