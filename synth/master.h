// The final conversion of one channel's float mix into its 16-bit half of the output frames:
// the mix's DC taken out by a one-pole high-pass, a fixed gain, and a look-ahead limiter that
// holds the true peak (the peak between samples too) under kMasterCeiling, so no sample reaches
// full scale. All in double with plain arithmetic in one order, so every platform and every
// render gets the same bits. Streams over the mix once with a few hundred bytes of state on the
// stack; allocates nothing; channels are independent and may run on separate threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace synth {

// The high-pass's pole: corner about 10.5 Hz, under the song's lowest note (C1, 32.7 Hz).
inline constexpr double kDcPole = 0.9985;
// The gain from mix to output, before limiting.
inline constexpr double kMasterGain = 0.9;
// The highest true peak the limiter lets through, 1.0 being full scale: -1.5 dB, leaving room
// under the -1 dB the song promises for other meters' interpolation and for lossy coding.
inline constexpr double kMasterCeiling = 0.8414;
// Look-ahead and attack of the limiter in samples, and its release rate per sample (about
// 100 ms back to unity gain).
inline constexpr int kLimiterLookahead = 64;
inline constexpr double kLimiterRelease = 1.0 / 4410.0;

// Writes out[2 * i] for i < frames from mix[0, frames): mastered, rounded to the nearest
// integer (ties to even) and clipped to +-32,767 as a last resort. Mix values past `frames` are
// not read; the high-pass starts from silence.
void masterChannel(const float* mix, std::size_t frames, std::int16_t* out);

} // namespace synth
