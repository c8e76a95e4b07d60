// The capture tool's frame modes: the intro's frames drawn offscreen by the same drawFrame as
// the intro and written as PNG files. A frame inside the stateful fluid window first brings the
// fluid to the steps the show has taken by its t (driver/fluid_cursor.h), at any frame rate.
// A sequence is written into a folder of its own beside the target and renamed onto it when
// complete, so the target holds a whole sequence of one run or nothing.
#include "capture/capture.h"
#include "capture/interrupt.h"
#include "capture/progress.h"
#include "capture/sequence.h"
#include "driver/frame.h"
#include "host/output.h"
#include "host/png.h"

#include <cstdio>
#include <filesystem>

namespace capture {

namespace {

std::string framePath(const std::string& dir, long k) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", k);
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

int writeFrame(int t, const std::string& path) {
    host::OutputFile out;
    if (const std::string problem = out.claimFile(path); !problem.empty()) return fail(problem);
    openGraphics();
    catchUpFluid(t);
    if (interruptSignal() == 0) driver::drawFrame(t);
    if (interruptSignal() != 0) return interrupted(path);
    const std::string error = host::writeScreenPng(out);
    return error.empty() ? 0 : fail(error);
}

int writeFrames(const std::string& dir, int fps, int t0, int t1) {
    host::OutputFile folder;
    if (const std::string problem = folder.claimFolder(dir); !problem.empty()) return fail(problem);
    const long total = frameCount(fps, t0, t1);

    openGraphics();
    Progress progress(fluidStepsBefore(t0) + total);
    catchUpFluid(t0, &progress);
    for (long k = 0; k < total && interruptSignal() == 0; ++k) {
        const int t = frameTime(k, fps, t0);
        catchUpFluid(t);
        if (interruptSignal() != 0) break;
        driver::drawFrame(t);
        host::OutputFile frame;
        std::string error = frame.claimFile(framePath(folder.partial(), k));
        if (error.empty()) error = host::writeScreenPng(frame);
        if (!error.empty()) return fail(error + "; " + host::shown(dir) + " not written");
        progress.advance();
    }
    if (interruptSignal() != 0) return interrupted(dir);
    const std::string error = folder.commit();
    return error.empty() ? 0 : fail(error);
}

} // namespace capture
