// The fast render's inner loops, written once in the compiler's generic vectors and compiled
// once per instruction set: each kernels_*.cpp includes this file, built with its own target
// flags; only the AVX2 and AVX-512 sets pick instructions for the table lookup and the square
// root, and the portable set needs nothing but the compiler's vectors. Each operation is the
// reference render's, in its order: no contraction (the synthesizer is built with
// -ffp-contract=off), no reassociation; lanes only ever hold independent values (layers,
// samples or outputs), never parts of one sum. The arithmetic itself is the reference's, from
// its headers, at a register's width; the kernels' own are only how a table index is rounded,
// the wave entries they compute instead of reading, and the decimation's phase split, each
// exact by construction (see there). Everything here has internal linkage.
#pragma once

#include "synth/channel.h"
#include "synth/envelope.h"
#include "synth/kernels.h"
#include "synth/oscillator.h"

#if defined(__AVX2__)
// GCC 12's AVX-512 headers start some results from a deliberately undefined register and then
// warn about it where the intrinsic is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

namespace synth {
namespace {

// The register width of this file's instruction set, in doubles; eight layers take kParts
// registers. Kept at the native width: GCC splits wider generic vectors poorly.
#if defined(__AVX512F__)
constexpr int kWidth = 8;
#elif defined(__AVX2__)
constexpr int kWidth = 4;
#else
constexpr int kWidth = 2;
#endif
constexpr int kParts = kLanes / kWidth;

using Vd = double __attribute__((vector_size(8 * kWidth)));
using Vl = std::int64_t __attribute__((vector_size(8 * kWidth)));
using Vf = float __attribute__((vector_size(4 * kWidth)));
using V4f = float __attribute__((vector_size(16)));
using V8f = float __attribute__((vector_size(32)));

inline Vd splat(double x) {
    Vd v;
    for (int i = 0; i < kWidth; ++i)
        v[i] = x;
    return v;
}

template <class V, class T> V loadV(const T* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <class V, class T> void storeV(T* p, V v) {
    __builtin_memcpy(p, &v, sizeof v);
}

// The low 16 bits of the biased phase are lrint(phase) mod 65,536, the reference's table index,
// for any phase below 2^51 in magnitude; the score's checks keep a layer's phases below 2^46
// (song_notation.h).
inline Vl tableIndices(Vd phase) {
    return reinterpret_cast<Vl>(phase + kRoundingBias) & 0xFFFF;
}

#if defined(__AVX512F__)
inline Vf gather(const float* table, Vl index) {
    return reinterpret_cast<Vf>(_mm512_i64gather_ps(reinterpret_cast<__m512i>(index), table, 4));
}

inline Vd vsqrt(Vd x) {
    return reinterpret_cast<Vd>(_mm512_sqrt_pd(reinterpret_cast<__m512d>(x)));
}
#elif defined(__AVX2__)
inline Vf gather(const float* table, Vl index) {
    return reinterpret_cast<Vf>(_mm256_i64gather_ps(table, reinterpret_cast<__m256i>(index), 4));
}

inline Vd vsqrt(Vd x) {
    return reinterpret_cast<Vd>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(x)));
}
#else
inline Vf gather(const float* table, Vl index) {
    return Vf{table[index[0]], table[index[1]]};
}

inline Vd vsqrt(Vd x) {
    return Vd{__builtin_sqrt(x[0]), __builtin_sqrt(x[1])};
}
#endif

// Tables 1 to 4 are exact functions of the entry number k, built from x = (k - 32,767) 2^-15
// in double and rounded to float once; computing an entry the same way gives its bits without
// a memory access. Sine and noise (and any table start that is not a whole table) are read.
enum class Wave { Table, Saw, Square, Parabola, Triangle };

inline Wave waveOf(int table) {
    switch (table) {
    case 1:
        return Wave::Saw;
    case 2:
        return Wave::Square;
    case 3:
        return Wave::Parabola;
    case 4:
        return Wave::Triangle;
    default:
        return Wave::Table;
    }
}

constexpr std::int64_t kSignBit = std::int64_t{1} << 63;

// Or-ing k into the low mantissa bits of 2^37 gives 2^37 + k 2^-15 exactly; one exact
// subtraction leaves x. With 2^38 the same steps give 2x.
inline Vd abscissa(Vd phase) {
    const Vd shifted = reinterpret_cast<Vd>(tableIndices(phase) | 0x4240000000000000);
    return shifted - (0x1p37 + 32767 * 0x1p-15);
}

inline Vd twiceAbscissa(Vd phase) {
    const Vd shifted = reinterpret_cast<Vd>(tableIndices(phase) | 0x4250000000000000);
    return shifted - (0x1p38 + 32767 * 0x1p-14);
}

// The table entry at the phase, as the float the table holds, widened to double. Saw, square
// and triangle values have at most 16 significant bits, so they are exact in float already.
template <Wave W> Vd entry(const float* table, Vd phase) {
    if constexpr (W == Wave::Table) {
        return __builtin_convertvector(gather(table, tableIndices(phase)), Vd);
    } else {
        const Vd x = abscissa(phase);
        if constexpr (W == Wave::Saw) return x;
        if constexpr (W == Wave::Square) {
            // -1 up to entry 32,767 (x <= 0), else +1: x - 2^-16 carries the sign.
            const Vl sign = reinterpret_cast<Vl>(x - 0x1p-16) & kSignBit;
            return reinterpret_cast<Vd>(reinterpret_cast<Vl>(splat(1.0)) | sign);
        }
        if constexpr (W == Wave::Triangle) {
            const Vd twice = twiceAbscissa(phase);
            return reinterpret_cast<Vd>(reinterpret_cast<Vl>(twice) & ~kSignBit) - 1.0;
        }
        if constexpr (W == Wave::Parabola)
            return __builtin_convertvector(__builtin_convertvector(2.0 * (x * x) - 1.0, Vf), Vd);
    }
}

template <Wave W> Vf entryFloat(const float* table, Vd phase) {
    if constexpr (W == Wave::Table)
        return gather(table, tableIndices(phase));
    else if constexpr (W == Wave::Parabola) {
        const Vd x = abscissa(phase);
        return __builtin_convertvector(2.0 * (x * x) - 1.0, Vf);
    } else
        return __builtin_convertvector(entry<W>(table, phase), Vf);
}

// One lane group's state in registers, kParts registers per value.
struct GroupRegisters {
    Vd a[kParts], b[kParts], depth[kParts], pitchMulA[kParts], pitchMulB[kParts];
    Vd stepA[kParts], stepB[kParts];
};

// kGlide: the pitch factors still move; kDepth: the depth still moves. A value that one update
// leaves unchanged is a fixed point of a deterministic step and stays put, so its update can go.
template <Wave kCarrier, Wave kModulator, bool kGlide, bool kDepth>
void oscillateWith(LaneGroup& g, const OscillatorShared& c, std::size_t n, float* lanes) {
    GroupRegisters r;
#pragma GCC unroll 8
    for (int h = 0; h < kParts; ++h) {
        r.a[h] = loadV<Vd>(g.a + h * kWidth);
        r.b[h] = loadV<Vd>(g.b + h * kWidth);
        r.depth[h] = loadV<Vd>(g.depth + h * kWidth);
        r.pitchMulA[h] = loadV<Vd>(g.pitchMulA + h * kWidth);
        r.pitchMulB[h] = loadV<Vd>(g.pitchMulB + h * kWidth);
        r.stepA[h] = loadV<Vd>(g.stepA + h * kWidth);
        r.stepB[h] = loadV<Vd>(g.stepB + h * kWidth);
    }
    const double rateA = c.pitchRateA, rateB = c.pitchRateB, depthRate = c.depthRate;
    for (std::size_t k = 0; k < n; ++k) {
#pragma GCC unroll 8
        for (int h = 0; h < kParts; ++h) {
            const Vd w = entry<kModulator>(c.modulator, r.b[h]);
            const Vf s = entryFloat<kCarrier>(c.carrier, carrierPhase(r.a[h], w, r.depth[h]));
            r.a[h] = advancePhase(r.a[h], r.stepA[h], r.pitchMulA[h]);
            r.b[h] = advancePhase(r.b[h], r.stepB[h], r.pitchMulB[h]);
            if constexpr (kGlide) {
                r.pitchMulA[h] = glidePitchMul(r.pitchMulA[h], rateA);
                r.pitchMulB[h] = glidePitchMul(r.pitchMulB[h], rateB);
            }
            if constexpr (kDepth) r.depth[h] = decayDepth(r.depth[h], depthRate);
            storeV(lanes + kLanes * k + h * kWidth, s);
        }
    }
#pragma GCC unroll 8
    for (int h = 0; h < kParts; ++h) {
        storeV(g.a + h * kWidth, r.a[h]);
        storeV(g.b + h * kWidth, r.b[h]);
        storeV(g.depth + h * kWidth, r.depth[h]);
        storeV(g.pitchMulA + h * kWidth, r.pitchMulA[h]);
        storeV(g.pitchMulB + h * kWidth, r.pitchMulB[h]);
    }
}

#if defined(TARVAXEN_ONE_OSCILLATOR)
// The small build's: every wave read from its table, every value updated; right for any layer,
// since a computed entry equals the table's and an update of a fixed point leaves it put.
void oscillate(LaneGroup& g, const OscillatorShared& c, std::size_t n, float* lanes) {
    oscillateWith<Wave::Table, Wave::Table, true, true>(g, c, n, lanes);
}
#else
inline bool allFixed(const double* values, double (*step)(double, double), double rate) {
    for (int l = 0; l < kLanes; ++l)
        if (step(values[l], rate) != values[l]) return false;
    return true;
}

using OscillateFn = void (*)(LaneGroup&, const OscillatorShared&, std::size_t, float*);

struct Variant {
    Wave carrier, modulator;
    bool glide, depth;
};

template <Wave C, Wave M> OscillateFn pickMoving(const Variant& v) {
    if (v.glide)
        return v.depth ? oscillateWith<C, M, true, true> : oscillateWith<C, M, true, false>;
    return v.depth ? oscillateWith<C, M, false, true> : oscillateWith<C, M, false, false>;
}

template <Wave C> OscillateFn pickModulator(const Variant& v) {
    switch (v.modulator) {
    case Wave::Saw:
        return pickMoving<C, Wave::Saw>(v);
    case Wave::Square:
        return pickMoving<C, Wave::Square>(v);
    case Wave::Parabola:
        return pickMoving<C, Wave::Parabola>(v);
    case Wave::Triangle:
        return pickMoving<C, Wave::Triangle>(v);
    default:
        return pickMoving<Wave::Table, Wave::Table>(v);
    }
}

// Any carrier goes with a computed modulator; a modulator that is read goes with a carrier that
// is read too, since its memory access stays anyway and fewer variants keep the code small.
OscillateFn pickVariant(const Variant& v) {
    switch (v.carrier) {
    case Wave::Saw:
        return pickModulator<Wave::Saw>(v);
    case Wave::Square:
        return pickModulator<Wave::Square>(v);
    case Wave::Parabola:
        return pickModulator<Wave::Parabola>(v);
    case Wave::Triangle:
        return pickModulator<Wave::Triangle>(v);
    default:
        return pickModulator<Wave::Table>(v);
    }
}

void oscillate(LaneGroup& g, const OscillatorShared& c, std::size_t n, float* lanes) {
    const Variant v{waveOf(c.carrierTable), waveOf(c.modulatorTable),
                    !allFixed(g.pitchMulA, glidePitchMul<double>, c.pitchRateA) ||
                        !allFixed(g.pitchMulB, glidePitchMul<double>, c.pitchRateB),
                    !allFixed(g.depth, decayDepth<double>, c.depthRate)};
    pickVariant(v)(g, c, n, lanes);
}
#endif

// Rows become columns: r[i][j] moves to r[j][i].
inline void transpose4(V4f r[4]) {
    const V4f t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
    const V4f t1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
    const V4f t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
    const V4f t3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
    r[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    r[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    r[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    r[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

#if defined(__AVX2__)
// Rows are eight samples' eight lanes; afterwards row l holds lane l of the eight samples.
inline void transposeRows(V8f r[8]) {
    V8f t[8], u[8];
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
#pragma GCC unroll 2
    for (int i = 0; i < 8; i += 4) {
        u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 1] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[i + 2] = __builtin_shufflevector(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 3] = __builtin_shufflevector(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        r[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// Eight samples at a time: sample k's lanes become eight vectors of one lane each.
std::size_t addLaneBlocks(const float* lanes, int first, int used, std::size_t n, float* sum) {
    const int end = first + used;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        V8f rows[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            rows[i] = loadV<V8f>(lanes + kLanes * (k + i));
        transposeRows(rows);
        V8f acc = loadV<V8f>(sum + k);
#pragma GCC unroll 8
        for (int l = 0; l < kLanes; ++l)
            if (l >= first && l < end) acc = acc + rows[l];
        storeV(sum + k, acc);
    }
    return k;
}
#else
// Four samples at a time, lanes 0-3 and then 4-7, each half turned by a 4x4 transpose.
std::size_t addLaneBlocks(const float* lanes, int first, int used, std::size_t n, float* sum) {
    const int end = first + used;
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        V4f acc = loadV<V4f>(sum + k);
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half) {
            V4f columns[4];
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i)
                columns[i] = loadV<V4f>(lanes + kLanes * (k + i) + 4 * half);
            transpose4(columns);
#pragma GCC unroll 4
            for (int l = 0; l < 4; ++l)
                if (4 * half + l >= first && 4 * half + l < end) acc = acc + columns[l];
        }
        storeV(sum + k, acc);
    }
    return k;
}
#endif

void addLanes(const float* lanes, int first, int used, std::size_t n, float* sum) {
    for (std::size_t k = addLaneBlocks(lanes, first, used, n, sum); k < n; ++k)
        for (int l = first; l < first + used; ++l)
            sum[k] = sum[k] + lanes[kLanes * k + l];
}

// With drive 1 the saturator is x * sqrt(1 / (0 * x^2 + 1)) = x * 1 = x exactly for every
// finite x (x stays finite: layer values and levels are bounded and amplitude is 1 / layers).
void shape(const float* layer, const double* level, std::size_t n, double amplitude, double drive,
           float* e) {
    const bool identity = drive == 1.0;
    std::size_t i = 0;
    for (; i + kWidth <= n; i += kWidth) {
        const Vd x = envelopeInput(__builtin_convertvector(loadV<Vf>(layer + i), Vd), amplitude,
                                   loadV<Vd>(level + i));
        const Vd y = identity ? x : saturate(x, drive, vsqrt);
        storeV(e + i, __builtin_convertvector(y, Vf));
    }
    for (; i < n; ++i)
        e[i] = static_cast<float>(
            saturate(envelopeInput<double>(layer[i], amplitude, level[i]), drive));
}

constexpr std::size_t kChunkOutputs = 64; // a multiple of kWidth
constexpr std::size_t kPlaneHistory = 6;  // 24 samples of history, as entries of each phase

// Output j's window is e[4j - 23, 4j]: with e split into its four phases, tap t of outputs
// j, j + 1, ... reads consecutive entries of one phase, so a register of outputs' sums runs
// side by side, each still adding its taps from 23 down to 0.
void decimateChunk(const float* e, std::size_t count, double volume, float* out) {
    using V4d = double __attribute__((vector_size(32)));
    double phase[4][kChunkOutputs + kPlaneHistory + 4];
    const float* base = e - 4 * kPlaneHistory;
    const std::size_t vectors = (count + kWidth - 1) / kWidth;
    const std::size_t entries = vectors * kWidth + kPlaneHistory;
    // Four samples' four phases are a 4x4 block; turned, each row is four entries of a phase.
    for (std::size_t m = 0; m < entries; m += 4) {
        V4f r[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            r[i] = loadV<V4f>(base + 4 * (m + i));
        transpose4(r);
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            storeV(&phase[c][m], __builtin_convertvector(r[c], V4d));
    }
    for (std::size_t v = 0; v < vectors; ++v) {
        const std::size_t j = v * kWidth;
        Vd sum = splat(0.0);
#pragma GCC unroll 24
        for (int t = kResampTaps - 1; t >= 0; --t) {
            // base[4(j + q) + c] with 4q + c = t + 1 is the tap's sample e[4j - 23 + t].
            // The taps are used in double, as the reference's sum does; products with a float
            // are exact.
            const double tap = resamp[t];
            sum = sum + tap * loadV<Vd>(&phase[(t + 1) % 4][j + (t + 1) / 4]);
        }
        const Vf result = __builtin_convertvector(sum * volume, Vf);
        if (j + kWidth <= count) {
            storeV(out + j, result);
        } else {
            for (std::size_t i = j; i < count; ++i)
                out[i] = result[i - j];
        }
    }
}

void decimate(const float* e, std::size_t count, double volume, float* out) {
    for (std::size_t j = 0; j < count; j += kChunkOutputs) {
        const std::size_t n = count - j < kChunkOutputs ? count - j : kChunkOutputs;
        decimateChunk(e + 4 * j, n, volume, out + j);
    }
}

void mixInto(float* mix, const float* note, std::size_t n) {
    using Vm = float __attribute__((vector_size(8 * kWidth)));
    constexpr std::size_t kStep = 2 * kWidth;
    std::size_t i = 0;
    for (; i + kStep <= n; i += kStep)
        storeV(mix + i, loadV<Vm>(mix + i) + loadV<Vm>(note + i));
    for (; i < n; ++i)
        mix[i] = mix[i] + note[i];
}

// The set of this file's instruction set.
const Kernels kThisSet{KERNEL_SET_NAME, oscillate, addLanes, shape, decimate, mixInto};

} // namespace
} // namespace synth
