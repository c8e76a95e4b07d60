// The capture tool's frame modes: the intro's frames drawn offscreen by the same drawFrame as
// the intro and written as PNG files. A frame inside the stateful fluid window first replays
// the frames before it at the tool's frame rate, so the fluid has run as many steps as it would.
#include "capture/capture.h"
#include "capture/png.h"
#include "capture/progress.h"
#include "capture/sequence.h"
#include "driver/frame.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace capture {

namespace {

int fail(const std::string& reason) {
    std::fprintf(stderr, "tarvaxen-capture: %s\n", reason.c_str());
    return 1;
}

std::string framePath(const std::string& dir, long k) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", k);
    return (std::filesystem::path(dir) / name).string();
}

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
    const long total = frameCount(fps, t0, t1);

    openGraphics();
    Progress progress(fluidReplayFrames(t0, fps) + total);
    replayFluidBefore(t0, fps, &progress);
    for (long k = 0; k < total; ++k) {
        driver::drawFrame(frameTime(k, fps, t0));
        const std::string error = writeScreenPng(framePath(dir, k));
        if (!error.empty()) return fail(error);
        progress.advance();
    }
    return 0;
}

} // namespace capture
