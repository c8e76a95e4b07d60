// Wave table construction. Every entry is computed in double precision and rounded once when
// stored. The noise table is an iterated sine map carried in double: each step continues from
// the unrounded value, so a sine that differed in one last bit would change every entry after
// it; the correctly rounded sine makes it, and the sine table, the same on every platform. The
// noise and the other tables cost about the same and share nothing, so they are built side by
// side on two threads.
#include "synth/wforms.h"

#include "platform/thread.h"
#include "synth/crmath.h"

#include <cmath>
#include <numbers>

namespace synth {

float wforms[kWaveTables * kTableEntries];

namespace {

constexpr double wavestep = 0x1p-15;

float* table(int w) {
    return wforms + w * kTableEntries;
}

// Tables 0 to 4 are functions of a running abscissa that gains one step before each entry.
void buildShapes() {
    double phase = 0.0; // sine: starts at 0, one step past zero at entry 0
    double x = -1.0;    // saw, parabola, triangle: -1 + (k + 1) * 2^-15, exact
    for (std::size_t k = 0; k < kTableEntries; ++k) {
        phase += wavestep;
        x += wavestep;
        table(0)[k] = static_cast<float>(crSin(std::numbers::pi * phase));
        table(1)[k] = static_cast<float>(x);
        table(2)[k] = k < kTableEntries / 2 ? -1.0f : 1.0f;
        table(3)[k] = static_cast<float>(2.0 * (x * x) - 1.0);
        table(4)[k] = static_cast<float>(std::fabs(2.0 * x) - 1.0);
    }
}

void buildNoise() {
    double y = -1.0;
    for (std::size_t k = 0; k < kTableEntries; ++k) {
        y = crSin(std::numbers::pi * (y + wavestep));
        table(5)[k] = static_cast<float>(y);
    }
}

void buildPart(int part) {
    if (part == 0)
        buildShapes();
    else
        buildNoise();
}

} // namespace

void buildWaveTables() {
    platform::runBeside(buildPart, 1, 0);
}

} // namespace synth
