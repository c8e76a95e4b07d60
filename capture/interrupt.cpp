// The handler only stores the signal number; everything else happens on the main thread when
// it next looks.
#include "capture/interrupt.h"

#include <cstdio>

namespace capture {

namespace {

volatile std::sig_atomic_t caught = 0;

void noteSignal(int signal) {
    caught = signal;
}

} // namespace

InterruptScope::InterruptScope() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptScope::~InterruptScope() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

const volatile std::sig_atomic_t& interruptSignal() {
    return caught;
}

int interrupted(const std::string& path) {
    std::fprintf(stderr, "\ntarvaxen-capture: interrupted; %s not written\n", path.c_str());
    return 128 + caught;
}

} // namespace capture
