// The inner loops of the fast render, one set per instruction set: the oscillator with eight
// layers of a pitch side by side, the in-order sum of those layers, the envelope's saturator,
// the decimation filter and the final conversion. Every set performs the reference render's
// operations in its order and rounding, so all sets give the same bits. The portable set is the
// baseline on every processor; on x86-64 AVX2 and AVX-512 sets are offered where the processor
// and the system run them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace synth {

inline constexpr int kLanes = 8; // layers of a pitch side by side

// Eight layers' oscillator state. Unused lanes hold zero steps and depth: they read entry 0.
struct alignas(64) LaneGroup {
    double a[kLanes], b[kLanes], depth[kLanes];
    double pitchMulA[kLanes], pitchMulB[kLanes];
    double stepA[kLanes], stepB[kLanes];
};

// What the layers of one pitch share. The table numbers are -1 for a table start that is not
// a whole table of wforms.
struct OscillatorShared {
    const float* carrier;
    const float* modulator;
    int carrierTable, modulatorTable;
    double pitchRateA, pitchRateB, depthRate;
};

struct Kernels {
    const char* name;
    // Advances the group by n samples; sample k's eight layer values go to lanes[8k, 8k + 8).
    void (*oscillate)(LaneGroup& group, const OscillatorShared& shared, std::size_t n,
                      float* lanes);
    // sum[k] = sum[k] + lanes[8k + l] for l = first, first + 1, ... first + used - 1 in that
    // order, for k < n.
    void (*addLanes)(const float* lanes, int first, int used, std::size_t n, float* sum);
    // e[k] = float(saturate(layer[k] * amplitude * level[k], drive)) for k < n.
    void (*shape)(const float* layer, const double* level, std::size_t n, double amplitude,
                  double drive, float* e);
    // out[j] = float(volume * sum over t of resamp[t] * e[4j - 23 + t]) for j < count; the
    // caller keeps e[-24, 0) valid and e readable up to e[4 * count + 64).
    void (*decimate)(const float* e, std::size_t count, double volume, float* out);
    // mix[i] = mix[i] + note[i] for i < n.
    void (*mixInto)(float* mix, const float* note, std::size_t n);
};

// The fastest set this machine runs; chosen once.
const Kernels& bestKernels();

// Every set this machine runs, the baseline first; returns how many were written.
int runnableKernels(const Kernels* sets[], int capacity);

// The portable set runs everywhere; the x86-64 sets (built only there) are only called after
// the processor was checked.
const Kernels& kernelsPortable();
const Kernels& kernelsAvx2();
const Kernels& kernelsAvx512();

} // namespace synth
