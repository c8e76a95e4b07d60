// Frame times and counts of a fixed-rate sequence.
#include "driver/frame_times.h"

namespace driver {

int frameTime(long k, int fps, int t0) {
    return static_cast<int>(k * 1000 / (3L * fps)) + t0;
}

long frameCount(int fps, int t0, int t1) {
    if (t1 < t0) return 0;
    // Frame k lies within the stretch while k * 1000 < (t1 - t0 + 1) * 3 * fps.
    return ((static_cast<long>(t1 - t0) + 1) * 3L * fps + 999) / 1000;
}

} // namespace driver
