// The wave tables the oscillator reads: sine, saw, square, parabola, triangle, noise, each
// one period of 65,536 single-precision entries, stored one after another in `wforms`.
// Built once by buildWaveTables() before any channel renders; only read after that, by both
// render threads at once.
#pragma once

#include <cstddef>

namespace synth {

inline constexpr std::size_t kTableEntries = 65536;
inline constexpr int kWaveTables = 6;

extern float wforms[kWaveTables * kTableEntries];

void buildWaveTables();

} // namespace synth
