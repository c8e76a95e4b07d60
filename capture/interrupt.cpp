// The first signal only stores its number; everything else happens on the main thread when it
// next looks. The second one does only what a handler may: unlink, kill, _exit.
#include "capture/interrupt.h"

#include "capture/output.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace capture {

namespace {

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kLeftovers = 4;

volatile std::sig_atomic_t caught = 0;
volatile pid_t encoder = -1;
// Written by the main thread with the slot's flag cleared first; read by the handler.
char leftoverNames[kLeftovers][PATH_MAX];
volatile std::sig_atomic_t leftoverUsed[kLeftovers] = {};

void endNow(int signal) {
    for (int i = 0; i < kLeftovers; ++i)
        if (leftoverUsed[i]) unlink(leftoverNames[i]);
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

int interrupted(const std::string& path) {
    std::fprintf(stderr, "\ntarvaxen-capture: interrupted; %s not written\n", shown(path).c_str());
    return 128 + caught;
}

void noteLeftover(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kLeftovers; ++i)
        if (!leftoverUsed[i]) {
            std::memcpy(leftoverNames[i], path.c_str(), path.size() + 1);
            leftoverUsed[i] = 1;
            return;
        }
}

void forgetLeftover(const std::string& path) {
    for (int i = 0; i < kLeftovers; ++i)
        if (leftoverUsed[i] && path == leftoverNames[i]) leftoverUsed[i] = 0;
}

void noteChild(pid_t child) {
    encoder = child;
}

bool openClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open gives the lowest free descriptor, which is this one.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd) return false;
    }
    return true;
}

} // namespace capture
