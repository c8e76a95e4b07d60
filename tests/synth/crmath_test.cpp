// The correctly rounded sine and power of two against MPFR, which rounds the exact value to 53
// bits itself: every argument the wave tables use, every exponent an instrument record can
// give, and hard cases and sweeps beyond them. An exact value halfway between two doubles cannot
// occur here (sin x and 2^x are irrational for every double x but 0 and the integers, whose
// results are exact), so equality with MPFR is correct rounding, ties included.
#include "synth/crmath.h"
#include "synth/songformat.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace synth {
namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded to the nearest double, ties to even; every result here is a normal number.
double mpfrRounded(MpfrFunction f, double x) {
    mpfr_t in, out;
    mpfr_init2(in, 53);
    mpfr_init2(out, 53);
    mpfr_set_d(in, x, MPFR_RNDN);
    f(out, in, MPFR_RNDN);
    const double result = mpfr_get_d(out, MPFR_RNDN);
    mpfr_clear(in);
    mpfr_clear(out);
    return result;
}

void expectCorrectlyRounded(const char* what, double (*ours)(double), MpfrFunction exact,
                            const std::vector<double>& arguments) {
    int wrong = 0;
    for (double x : arguments) {
        const double expected = mpfrRounded(exact, x);
        if (ours(x) == expected) continue;
        if (++wrong <= 5)
            ADD_FAILURE() << what << " of " << std::hexfloat << x << " gave " << ours(x)
                          << ", rounded exact value " << expected;
    }
    EXPECT_EQ(wrong, 0) << what << ": " << arguments.size() << " arguments";
}

TEST(CorrectlyRounded, SineOfEveryTableArgument) {
    std::vector<double> arguments;
    double phase = 0.0;
    for (int k = 0; k < 65536; ++k) {
        phase += 0x1p-15;
        arguments.push_back(std::numbers::pi * phase);
    }
    expectCorrectlyRounded("sin", crSin, mpfr_sin, arguments);
}

// The noise map's arguments follow from its own earlier results, so they are taken along the
// path that crSin itself makes, as the table is built.
TEST(CorrectlyRounded, SineOfEveryNoiseArgument) {
    std::vector<double> arguments;
    double y = -1.0;
    for (int k = 0; k < 65536; ++k) {
        arguments.push_back(std::numbers::pi * (y + 0x1p-15));
        y = crSin(arguments.back());
    }
    expectCorrectlyRounded("sin", crSin, mpfr_sin, arguments);
}

// Next to multiples of pi/2 the reduced argument is tiny and its leading bits cancel; tiny
// arguments return nearly themselves.
TEST(CorrectlyRounded, SineNextToMultiplesOfHalfPiAndOfTinyArguments) {
    const double pi = std::numbers::pi;
    std::vector<double> arguments = {pi,           2.0 * pi, pi / 2.0,     1.5 * pi,   -pi,
                                     -pi / 2.0,    4.0 * pi, 1000.0 * pi,  0x1p-1000,  -0x1p-1000,
                                     0x1p-30,      1e-8,     0.0,          -0.0,       0x1p-15,
                                     pi * 0x1p-15, 0x1p-26,  0.78539816,   0.78539817, 2.3561944,
                                     3.9269908,    5.497787, -0.7853981634};
    for (double p : {pi / 2.0, pi, 1.5 * pi, 2.0 * pi})
        for (double toward : {0.0, 10.0}) {
            double x = p;
            for (int step = 0; step < 64; ++step) {
                x = std::nextafter(x, toward);
                arguments.push_back(x);
                arguments.push_back(-x);
            }
        }
    expectCorrectlyRounded("sin", crSin, mpfr_sin, arguments);
}

TEST(CorrectlyRounded, SineOverSweeps) {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> near(-8.0, 8.0), exponent(-40.0, 19.0);
    std::vector<double> arguments;
    for (int i = 0; i < 100000; ++i)
        arguments.push_back(near(random));
    for (int i = 0; i < 20000; ++i)
        arguments.push_back((i % 2 ? -1.0 : 1.0) * std::exp2(exponent(random)));
    expectCorrectlyRounded("sin", crSin, mpfr_sin, arguments);
}

// The nine powers take an instrument's fields 10 to 18 as exponents; a record byte decodes the
// same way in all nine places of its kind, so records of one repeated byte cover them all.
TEST(CorrectlyRounded, PowerOfTwoOfEveryExponentARecordCanGive) {
    std::vector<double> arguments;
    for (int b = -128; b < 128; ++b) {
        unsigned char record[kRecordBytes];
        std::fill_n(record, kRecordBytes, static_cast<unsigned char>(b));
        const Instrument ins = decodeRecord(record);
        for (float field : {ins.pitchA, ins.pitchB, ins.pitchDecayA, ins.pitchDecayB,
                            ins.depthDecay, ins.drive, ins.attack, ins.decay, ins.release})
            arguments.push_back(field);
    }
    expectCorrectlyRounded("exp2", crExp2, mpfr_exp2, arguments);
}

TEST(CorrectlyRounded, PowerOfTwoOfIntegersIsExactAndOverASweep) {
    for (int n = -1000; n <= 1000; ++n)
        ASSERT_EQ(crExp2(n), std::ldexp(1.0, n)) << n;
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> exponent(-60.0, 60.0), small(-0x1p-20, 0x1p-20);
    std::vector<double> arguments;
    for (int i = 0; i < 100000; ++i)
        arguments.push_back(exponent(random));
    for (int i = 0; i < 20000; ++i)
        arguments.push_back(small(random));
    for (double half = 0.5; half < 60.0; half += 1.0)
        arguments.push_back(half), arguments.push_back(-half);
    expectCorrectlyRounded("exp2", crExp2, mpfr_exp2, arguments);
}

} // namespace
} // namespace synth
