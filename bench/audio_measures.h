// Measures of a rendered signal as a listener's meters take them, for song_analysis: integrated
// loudness (K-weighted, gated, in LUFS), the true peak (the largest magnitude between samples
// too, found by 4x oversampling) and the strength of each pitch class in a stretch of audio.
// Plain functions over float samples at 44,100 Hz, 1.0 being full scale; they allocate.
#pragma once

#include <array>
#include <vector>

namespace bench {

inline constexpr double kRate = 44100.0;

// Integrated loudness of a stereo signal, LUFS; -inf when every block is gated away.
double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right,
                          long from, long to);

// The loudness range of a stereo signal, LU: the spread between the 10th and the 95th
// percentile of its short-term (3 s) loudness taken every 100 ms, after an absolute gate at
// -70 LUFS and a relative one 20 LU under the mean of what passes it.
double loudnessRange(const std::vector<float>& left, const std::vector<float>& right, long from,
                     long to);

// The magnitudes of the FFT bins of x[from, to) (Hann window), from 0 Hz to under half the rate.
std::vector<double> magnitudes(const std::vector<float>& x, long from, long to);

// The energy of x[from, to) (Hann window) between lowHz and highHz, summed over FFT bins.
double bandEnergy(const std::vector<float>& x, long from, long to, double lowHz, double highHz);

// The largest magnitude of x[from, to) and of the band-limited signal between its samples.
double truePeak(const std::vector<float>& x, long from, long to);

// The energy of x[from, to) (Hann window) in each pitch class, C first, summed over the
// semitone bands from lowHz to highHz; a band is a semitone wide around its equal-tempered
// pitch (A = 440 Hz).
std::array<double, 12> pitchClassEnergy(const std::vector<float>& x, long from, long to,
                                        double lowHz, double highHz);

} // namespace bench
