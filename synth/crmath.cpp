// Correctly rounded sin and exp2; see crmath.h. Both reduce the argument exactly, evaluate a
// Taylor series in double-double arithmetic (a value is an unevaluated sum hi + lo of two
// doubles, about 106 bits) and round the pair once. The error-free steps below need
// round-to-nearest arithmetic without contraction or excess precision, which synth/ is built for.
#include "synth/crmath.h"

#include <bit>
#include <cstdint>

namespace synth {
namespace {

struct Dd {
    double hi, lo;
};

// a + b exactly as hi + lo (Knuth).
constexpr Dd twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as hi + lo, for |a| >= |b| (Dekker); hi is a + b rounded to nearest.
constexpr Dd fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly as hi + lo: each factor split into 26-bit halves whose products are exact.
constexpr Dd twoProduct(double a, double b) {
    const auto split = [](double v) {
        const double t = 134217729.0 * v; // 2^27 + 1
        const double high = t - (t - v);
        return Dd{high, v - high};
    };
    const double p = a * b;
    const Dd x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr Dd add(Dd a, Dd b) {
    const Dd s = twoSum(a.hi, b.hi);
    const Dd t = twoSum(a.lo, b.lo);
    const Dd u = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(u.hi, u.lo + t.lo);
}

constexpr Dd mul(Dd a, Dd b) {
    const Dd p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr Dd div(Dd a, double b) {
    const double q1 = a.hi / b;
    const Dd p = twoProduct(q1, b);
    return fastTwoSum(q1, (((a.hi - p.hi) - p.lo) + a.lo) / b);
}

// 1/n! for n < kTerms, made by the compiler with the same double-double division.
constexpr int kTerms = 32;
struct InverseFactorials {
    Dd of[kTerms];
};

constexpr InverseFactorials inverseFactorials() {
    InverseFactorials f{};
    f.of[0] = {1.0, 0.0};
    for (int n = 1; n < kTerms; ++n)
        f.of[n] = div(f.of[n - 1], n);
    return f;
}

constexpr InverseFactorials kInverseFactorial = inverseFactorials();

// The sum over j < count of z^j / (first + step j)!, by Horner's rule from the smallest term.
Dd series(Dd z, int first, int step, int count) {
    Dd sum{0.0, 0.0};
    for (int j = count - 1; j >= 0; --j)
        sum = add(kInverseFactorial.of[first + step * j], mul(sum, z));
    return sum;
}

// pi/2 and ln 2 as sums of doubles, each the nearest double to what the parts before leave.
constexpr double kHalfPi[3] = {0x1.921fb54442d18p0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110};
constexpr double kLn2[2] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Adding and subtracting the bias rounds |x| < 2^51 to the nearest integer, ties to even.
double nearestInteger(double x) {
    return (x + kRoundingBias) - kRoundingBias;
}

} // namespace

double crSin(double x) {
    // x = k pi/2 + r with |r| about pi/4 at most. k pi/2 is carried to about 2^-155, so even
    // an x next to a multiple of pi/2 (x = pi rounded, say) keeps 100 bits of r.
    const double k = nearestInteger(x * kTwoOverPi);
    const Dd p1 = twoProduct(k, kHalfPi[0]);
    const Dd p2 = twoProduct(k, kHalfPi[1]);
    Dd r = twoSum(x, -p1.hi);
    r = add(r, {-p1.lo, 0.0});
    r = add(r, {-p2.hi, -p2.lo});
    r = add(r, {-k * kHalfPi[2], 0.0});
    // sin x is sin r, cos r, -sin r, -cos r for k = 0, 1, 2, 3 modulo 4.
    const Dd minusSquare = mul({-r.hi, -r.lo}, r);
    const auto quadrant = static_cast<std::int64_t>(k) & 3;
    const Dd v =
        quadrant % 2 == 0 ? mul(r, series(minusSquare, 1, 2, 16)) : series(minusSquare, 0, 2, 16);
    return quadrant < 2 ? v.hi : -v.hi;
}

double crExp2(double x) {
    // x = n + r with n an integer and |r| <= 1/2, both exact; 2^r = e^(r ln 2).
    const double n = nearestInteger(x);
    const double r = x - n;
    const Dd p = twoProduct(r, kLn2[0]);
    const Dd t = fastTwoSum(p.hi, p.lo + r * kLn2[1]);
    const Dd e = series(t, 0, 1, 25);
    // e.hi is the pair rounded once; scaling a normal result by 2^n is exact.
    const auto scale =
        std::bit_cast<double>(static_cast<std::uint64_t>(1023 + static_cast<int>(n)) << 52);
    return e.hi * scale;
}

} // namespace synth
