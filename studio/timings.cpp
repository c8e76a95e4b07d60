// Timer queries: one GL_TIME_ELAPSED query per group drawn, read back when the frame is done (a
// short wait on a frame that has to be shown anyway). The groups follow each other, never nest,
// as one query of that target at a time requires.
#include "studio/timings.h"

#include "gl/procs.h"

namespace studio {

Timings::Timings() {
    queries_ = gl::loadOptional();
    if (queries_) gl::GenQueries(kQueries, names_);
    gpuMs_.fill(-1.0);
}

void Timings::begin(driver::PassGroup group, void* self) {
    Timings& t = *static_cast<Timings*>(self);
    if (t.used_ == kQueries) return;
    t.groups_[t.used_] = group;
    gl::BeginQuery(GL_TIME_ELAPSED, t.names_[t.used_]);
}

void Timings::end(driver::PassGroup, void* self) {
    Timings& t = *static_cast<Timings*>(self);
    if (t.used_ == kQueries) return;
    gl::EndQuery(GL_TIME_ELAPSED);
    ++t.used_;
}

void Timings::beginFrame() {
    used_ = 0;
    frameStart_ = Clock::now();
}

void Timings::endFrame(bool playing) {
    const Clock::time_point now = Clock::now();
    cpuMs_ = std::chrono::duration<double, std::milli>(now - frameStart_).count();
    gpuMs_.fill(-1.0);
    for (int i = 0; i < used_; ++i) {
        GLuint64 ns = 0;
        gl::GetQueryObjectui64v(names_[i], GL_QUERY_RESULT, &ns);
        double& ms = gpuMs_[std::size_t(groups_[i])];
        ms = (ms < 0.0 ? 0.0 : ms) + static_cast<double>(ns) / 1e6;
    }
    // Frames per second over the last second or so of a run; a pause starts the count anew.
    if (!playing) {
        playedFrames_ = 0;
        return;
    }
    if (playedFrames_ == 0) lastPlayedFrame_ = now;
    ++playedFrames_;
    const double seconds = std::chrono::duration<double>(now - lastPlayedFrame_).count();
    if (seconds >= 1.0) {
        fps_ = (playedFrames_ - 1) / seconds;
        playedFrames_ = 1;
        lastPlayedFrame_ = now;
    }
}

} // namespace studio
