// Correctly rounded sine and power of two for the song's tables and powers: each result is the
// exact value rounded once to the nearest double, ties to even, so the song's bits do not depend
// on the platform's mathematical library or on the x87 control word. Plain double arithmetic
// only (built without contraction, like all of synth/): the same bits on every processor.
// Domain: sin for |x| < 2^20, exp2 for results in the normal range. Both work to about 2^-100
// relative before the final rounding; the tests check correct rounding for every argument the
// song uses.
#pragma once

namespace synth {

// 1.5 * 2^52: adding it to a double |x| < 2^51 rounds x to the nearest integer, ties to even (the
// default rounding mode), and leaves that integer in two's complement in the low mantissa bits.
inline constexpr double kRoundingBias = 0x1.8p52;

double crSin(double x);
double crExp2(double x);

} // namespace synth
