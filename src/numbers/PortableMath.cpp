#include "numbers/PortableMath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/DoubleDouble.h"

namespace portable {

namespace {

using dd::add;
using dd::DD;
using dd::multiply;

constexpr DD kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr DD kLn10{0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53};
constexpr DD kInverseLn10{0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};

// The series' coefficients, 1 / (2k + 1) and 1 / k!, in double-double.
constexpr int kMaxTerms = 34;
struct Coefficients {
    std::array<DD, kMaxTerms + 1> inverseOdd{}, inverseFactorial{};
    Coefficients() {
        inverseFactorial[0] = DD{1, 0};
        for (int k = 0; k <= kMaxTerms; ++k) {
            inverseOdd[k] = dd::divide(DD{1, 0}, DD{2.0 * k + 1, 0});
            if (k > 0) inverseFactorial[k] = dd::divide(inverseFactorial[k - 1], DD{double(k), 0});
        }
    }
};

const Coefficients& coefficients() {
    static const Coefficients c;
    return c;
}

// log(m) = 2 atanh(s) with s = (m - c) / (m + c) around a point c, to the
// term in s^(2 terms + 1).
DD logSeries(const DD& s, int terms) {
    const Coefficients& c = coefficients();
    const DD s2 = multiply(s, s);
    DD sum = c.inverseOdd[terms];
    for (int k = terms - 1; k >= 0; --k) sum = add(c.inverseOdd[k], multiply(sum, s2));
    return multiply(multiply(sum, s), 2.0);
}

// exp(r) by its Taylor series, to the term in r^terms.
DD expSeries(const DD& r, int terms) {
    const Coefficients& c = coefficients();
    DD sum = c.inverseFactorial[terms];
    for (int k = terms - 1; k >= 0; --k) sum = add(c.inverseFactorial[k], multiply(sum, r));
    return sum;
}

// The logarithm is reduced around the points 1 + j/64 (j from -19 to 27
// covers [sqrt(1/2), sqrt(2)]), the exponential around 2^(j/64); the tables
// are made once, by the long series, so they too are the same everywhere.
constexpr int kLogLow = -19, kLogHigh = 27;

struct Tables {
    std::array<DD, kLogHigh - kLogLow + 1> logPoint{};
    std::array<DD, 64> twoToSixtyFourths{};
    Tables() {
        for (int j = kLogLow; j <= kLogHigh; ++j) {
            const double c = 1 + j / 64.0;
            logPoint[j - kLogLow] = logSeries(dd::divide(DD{c - 1, 0}, dd::twoSum(c, 1)), 30);
        }
        for (int j = 0; j < 64; ++j) twoToSixtyFourths[j] = expSeries(multiply(kLn2, j / 64.0), 32);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// The natural logarithm of a positive finite x.
DD logOf(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // exact: [1/2, 1) x 2^e
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2;
        --e;
    }
    const int j = static_cast<int>(std::floor((m - 1) * 64 + 0.5));
    const double c = 1 + j / 64.0;
    // m and c are within a factor of two: m - c is exact.
    const DD s = dd::divide(DD{m - c, 0}, dd::twoSum(m, c));
    const DD fromPoint = add(tables().logPoint[j - kLogLow], logSeries(s, 7));
    return add(multiply(kLn2, double(e)), fromPoint);
}

// exp(a), finite a within the double range of the result.
double expOf(const DD& a) {
    if (a.hi > 710) return std::numeric_limits<double>::infinity();
    if (a.hi < -746) return 0;
    const double k = std::floor(a.hi * 0x1.71547652b82fep+6 + 0.5);  // a x 64 / ln 2
    // k ln2 / 64 in double-double; k has at most 17 bits, the products stay exact enough.
    const DD r = add(a, multiply(kLn2, -k / 64));
    const auto ki = static_cast<long long>(k);
    const long long q = ki >= 0 ? ki / 64 : -((-ki + 63) / 64);
    const int j = static_cast<int>(ki - q * 64);
    const DD v = multiply(tables().twoToSixtyFourths[j], expSeries(r, 12));
    // Scaling by a power of two is exact but in the subnormal range; two
    // steps keep 2^q itself a double.
    const int q1 = static_cast<int>(q / 2), q2 = static_cast<int>(q - q / 2);
    return std::ldexp(std::ldexp(v.hi + v.lo, q1), q2);
}

// The game asks again and again for the same few values (the logarithms of
// the same prices, frame after frame): the last answers are kept, one slot
// for each of a thousand inputs. A kept answer is the computed one, so
// keeping changes no result. One table per thread: the game's is the main one.
class Memo {
public:
    template <typename Compute>
    double get(double x, double y, Compute compute) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, &x, sizeof a);
        std::memcpy(&b, &y, sizeof b);
        Slot& slot = slots_[((a ^ (b * 0xff51afd7ed558ccdULL)) * 0x9e3779b97f4a7c15ULL) >> (64 - kBits)];
        if (!slot.used || slot.x != a || slot.y != b) slot = {a, b, compute(), true};
        return slot.value;
    }

private:
    static constexpr int kBits = 10;
    struct Slot {
        uint64_t x = 0, y = 0;
        double value = 0;
        bool used = false;
    };
    std::array<Slot, std::size_t{1} << kBits> slots_{};
};

thread_local Memo t_log10, t_exp10, t_pow;

}  // namespace

double log10(double x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    return t_log10.get(x, 0, [x] {
        const DD r = multiply(logOf(x), kInverseLn10);
        return r.hi + r.lo;
    });
}

double exp10(double y) {
    if (std::isnan(y)) return y;
    if (std::isinf(y)) return y > 0 ? y : 0;
    return t_exp10.get(y, 0, [y] { return expOf(multiply(kLn10, y)); });
}

double pow(double x, double y) {
    if (y == 0) return 1;
    if (std::isnan(x) || std::isnan(y) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return y > 0 ? 0 : std::numeric_limits<double>::infinity();
    if (x == 1) return 1;
    if (std::isinf(x)) return y > 0 ? x : 0;
    if (std::isinf(y)) return (x > 1) == (y > 0) ? std::numeric_limits<double>::infinity() : 0;
    return t_pow.get(x, y, [x, y] { return expOf(multiply(logOf(x), y)); });
}

}  // namespace portable
