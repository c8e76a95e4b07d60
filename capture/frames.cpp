// The capture tool's frame modes: the intro's frames drawn offscreen by the same drawFrame as
// the intro and written as PNG files. A frame inside the stateful fluid window first replays
// the frames before it at the tool's frame rate, so the fluid has run as many steps as it would.
#include "capture/capture.h"
#include "capture/png.h"
#include "driver/frame.h"
#include "driver/gl.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "platform/platform.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;

// Timeline value of frame k of a sequence that starts at t0 and runs at fps.
int frameTime(long k, int fps, int t0) {
    return static_cast<int>(k * 1000 / (3L * fps)) + t0;
}

// The GL half of the intro's start-up; waits for its queued work (the obstacle bake) so that
// the first frame's time measures the frame.
void openGraphics() {
    platform::openOffscreen();
    driver::startGraphics();
    glFinish();
}

// Runs the frames of the fluid window that come before t at fps, from the window's start.
void replayFluidBefore(int t, int fps) {
    const driver::GlobalWindow fluid = driver::globalWindow(driver::Scene::Fluid);
    if (t <= fluid.first || t > fluid.last) return;
    for (long k = 0; frameTime(k, fps, fluid.first) < t; ++k)
        driver::drawFrame(frameTime(k, fps, fluid.first));
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "tarvaxen-capture: %s\n", reason.c_str());
    return 1;
}

std::string framePath(const std::string& dir, long k) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", k);
    return (std::filesystem::path(dir) / name).string();
}

// Shows how far a sequence has got: rewritten in place on a terminal, an occasional plain line
// otherwise.
class Progress {
  public:
    explicit Progress(long total) : total_(total), start_(Clock::now()), tty_(isatty(2) != 0) {}

    void done(long frames) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        const bool last = frames == total_;
        if (!tty_ && !last && seconds < nextPlainSeconds_) return;
        nextPlainSeconds_ = seconds + 10.0;
        const double rate = seconds > 0 ? frames / seconds : 0.0;
        const double left = rate > 0 ? (total_ - frames) / rate : 0.0;
        std::fprintf(stderr, "%sframe %ld/%ld  %.1f frames/s  %.0f s left%s", tty_ ? "\r" : "",
                     frames, total_, rate, left, tty_ && !last ? "   " : "\n");
        std::fflush(stderr);
    }

  private:
    long total_;
    Clock::time_point start_;
    bool tty_;
    double nextPlainSeconds_ = 0.0;
};

} // namespace

int writeFrame(int t, int fps, const std::string& path) {
    openGraphics();
    replayFluidBefore(t, fps);
    driver::drawFrame(t);
    const std::string error = writeScreenPng(path);
    return error.empty() ? 0 : fail(error);
}

int writeFrames(const std::string& dir, int fps, int t0, int t1) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir + ": " + ec.message());
    long total = 0;
    while (frameTime(total, fps, t0) <= t1)
        ++total;

    openGraphics();
    replayFluidBefore(t0, fps);
    Progress progress(total);
    for (long k = 0; k < total; ++k) {
        driver::drawFrame(frameTime(k, fps, t0));
        const std::string error = writeScreenPng(framePath(dir, k));
        if (!error.empty()) return fail(error);
        progress.done(k + 1);
    }
    return 0;
}

} // namespace capture
