// The final conversion of the song's two float mixes into interleaved 16-bit frames: each
// channel's DC taken out by a one-pole high-pass; the low end made mono (the side signal, half
// the difference of the channels, high-passed below kMonoBelowHz, so the kick and the bass sit
// in the middle and fold down to mono without loss; the mid signal, half their sum, through the
// all-pass that the two high-passes and their low-pass twins add up to, so above the crossover
// mid and side keep their phase and the picture its places); a gentle high shelf that takes the
// edge off the hats and cymbals; a fixed gain; and one look-ahead limiter for both channels, which
// holds the true peak (the peak between samples too) of either under kMasterCeiling with one
// gain, so the image does not move when one side peaks and no sample reaches full scale. All
// in double with plain arithmetic in one order and filter constants written as literals (worked
// out offline), so every platform and every render gets the same bits. Streams over the mixes
// once with a few kilobytes of state on the stack; allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace synth {

// The DC high-pass's pole: corner about 10.5 Hz, under the song's lowest note (C1, 32.7 Hz).
inline constexpr double kDcPole = 0.9985;
// Below this the side signal is taken out (two second-order high-passes, 24 dB an octave).
inline constexpr double kMonoBelowHz = 150.0;
// The gain from mix to output, before limiting.
inline constexpr double kMasterGain = 0.98;
// The highest true peak the limiter lets through, 1.0 being full scale: -1.5 dB, leaving room
// under the -1 dB the song promises for other meters' interpolation and for lossy coding.
inline constexpr double kMasterCeiling = 0.8414;
// Look-ahead and attack of the limiter in samples, and its release rate per sample (about
// 100 ms back to unity gain).
inline constexpr int kLimiterLookahead = 64;
inline constexpr double kLimiterRelease = 1.0 / 4410.0;

// A second-order section, y = b0 x + b1 x' + b2 x'' - a1 y' - a2 y'' (primes: earlier samples),
// summed in that order.
struct Biquad {
    double b0, b1, b2, a1, a2;
};
// The side signal's high-pass at kMonoBelowHz, Q 1/sqrt(2), for 44,100 Hz; run twice.
inline constexpr Biquad kSideHighPass{0.9850017578724193, -1.9700035157448386, 0.9850017578724193,
                                      -1.96977855582618, 0.9702284756634975};
// The mid signal's all-pass: the sum of kSideHighPass run twice and the matching low-pass run
// twice, the crossover's two halves.
inline constexpr Biquad kMidAllPass{0.9702284756634975, -1.96977855582618, 1.0, -1.96977855582618,
                                    0.9702284756634975};
// The high shelf: -8 dB above about 5 kHz (half that at 5 kHz), flat below 1 kHz.
inline constexpr Biquad kHighShelf{0.4976829119133763, -0.4128961976724867, 0.1473061985391149,
                                   -1.2125974193962294, 0.4446903321762342};

// Writes out[2i] (left) and out[2i + 1] (right) for i < frames from left[0, frames) and
// right[0, frames): mastered, rounded to the nearest integer (ties to even) and clipped to
// +-32,767 as a last resort. Mix values past `frames` are not read; the filters start from
// silence. When gains is given, gains[i] receives the limiter's gain for frame i (1 where it
// does nothing), for measuring.
void masterSong(const float* left, const float* right, std::size_t frames, std::int16_t* out,
                float* gains = nullptr);

} // namespace synth
