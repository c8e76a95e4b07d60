// The progress line. A terminal gets at most ten redraws a second, a file or pipe a line every
// ten seconds, so that neither the output nor its cost grows with the frame rate.
#include "capture/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace capture {

namespace {

constexpr int kBarCells = 30;

// "42 s", "3 min 05 s", "1 h 02 min": the time left, as precise as it is worth being.
std::string duration(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s < 60)
        std::snprintf(text, sizeof text, "%ld s", s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    return text;
}

std::string bar(long frames, long total) {
    const int filled = total > 0 ? static_cast<int>(kBarCells * frames / total) : kBarCells;
    // Built in place: GCC 12 at -O3 warns falsely about the temporaries of a chain of +.
    std::string text(kBarCells + 2, '.');
    text.front() = '[';
    text.back() = ']';
    std::fill_n(text.begin() + 1, std::clamp(filled, 0, kBarCells), '#');
    return text;
}

} // namespace

Progress::Progress(long total)
    : total_(total), start_(Clock::now()), terminal_(isatty(STDERR_FILENO) != 0) {}

void Progress::done(long frames) {
    frames_ = frames;
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const bool last = frames >= total_;
    if (!last && seconds < nextLineSeconds_) return;
    nextLineSeconds_ = seconds + (terminal_ ? 0.1 : 10.0);
    // A rate from the first moments says nothing yet.
    const bool measured = frames > 0 && (seconds >= 1.0 || (last && seconds > 0));
    char counts[96];
    if (measured)
        std::snprintf(counts, sizeof counts, "%ld/%ld frames  %.1f frames/s  %s left", frames,
                      total_, frames / seconds,
                      duration((total_ - frames) * seconds / frames).c_str());
    else
        std::snprintf(counts, sizeof counts, "%ld/%ld frames", frames, total_);
    if (terminal_)
        std::fprintf(stderr, "\r%s %s   %s", bar(frames, total_).c_str(), counts, last ? "\n" : "");
    else
        std::fprintf(stderr, "%s\n", counts);
    std::fflush(stderr);
}

} // namespace capture
