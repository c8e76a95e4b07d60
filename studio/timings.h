// The timings the overlay shows: GPU time per group of draws of the last frame drawn (timer
// queries, where the driver has them), its CPU time, and frames per second while playing.
// Main thread only, with the GL context current.
#pragma once

#include "driver/frame.h"

#include <array>
#include <chrono>

namespace studio {

class Timings {
  public:
    // Fetches the timer queries' entry points; without them only CPU times are measured.
    Timings();

    // The observer to hand drawFrame for the frame being timed.
    const driver::PassObserver* observer() { return queries_ ? &observer_ : nullptr; }

    // Around one frame's drawFrame: starts its CPU clock, then reads its GPU times.
    void beginFrame();
    void endFrame(bool playing);

    bool gpuTimed() const { return queries_; }
    // Milliseconds per group of the last frame; negative when it drew none of that group.
    const std::array<double, std::size_t(driver::PassGroup::Count)>& gpuMs() const {
        return gpuMs_;
    }
    double cpuMs() const { return cpuMs_; }
    double fps() const { return fps_; }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kQueries = 8; // more than the groups a frame draws
    static void begin(driver::PassGroup group, void* self);
    static void end(driver::PassGroup group, void* self);

    bool queries_ = false;
    unsigned names_[kQueries] = {};
    driver::PassGroup groups_[kQueries] = {};
    int used_ = 0;
    driver::PassObserver observer_{begin, end, this};
    std::array<double, std::size_t(driver::PassGroup::Count)> gpuMs_{};
    double cpuMs_ = 0.0, fps_ = 0.0;
    Clock::time_point frameStart_, lastPlayedFrame_;
    int playedFrames_ = 0;
};

} // namespace studio
