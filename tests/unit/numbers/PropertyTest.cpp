// Random operands checked against a plain reference written here: digit
// vectors, schoolbook arithmetic, long division by repeated subtraction. It
// shares no code with the game's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "numbers/ClickerCalculation.h"
#include "numbers/CustomMath.h"

namespace {

using CC = ClickerCalculation;

// ---- reference on decimal strings -------------------------------------------
namespace ref {

// An empty text and a text of zeros both find no other digit and become "0". The functions below
// rely on this form, since cmp ranks by length first.
std::string norm(std::string s) {
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? "0" : s.substr(i);
}

// Without leading zeros the longer number is the larger. At equal length, text order is numeric
// order, because the digit characters are in ascending order.
int cmp(const std::string& x, const std::string& y) {
    std::string a = norm(x), b = norm(y);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string add(const std::string& a, const std::string& b) {
    std::vector<int> r;
    int carry = 0;
    // A carry left after the longer operand ends gets its own pass: 999 + 1 takes a fourth one to
    // write the leading 1.
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry;
        if (i < a.size()) s += a[a.size() - 1 - i] - '0';
        if (i < b.size()) s += b[b.size() - 1 - i] - '0';
        r.push_back(s % 10);
        carry = s / 10;
    }
    std::string out;
    for (auto it = r.rbegin(); it != r.rend(); ++it) out += char('0' + *it);
    return norm(out);
}

// a - b for a >= b.
std::string sub(const std::string& a, const std::string& b) {
    std::string out = a;
    int borrow = 0;
    // Only the digits of a are walked and a last borrow is dropped, so a smaller than b would give
    // a wrong result without any sign of it. For 100 - 1 the passes write 9, 9 and 0, and norm
    // turns "099" into "99".
    for (size_t i = 0; i < a.size(); ++i) {
        int d = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = d < 0;
        // d lies between -10 and 9, so adding 10 before the remainder keeps the digit in 0 to 9.
        out[a.size() - 1 - i] = char('0' + (d + 10) % 10);
    }
    return norm(out);
}

std::string mul(const std::string& a, const std::string& b) {
    // A product has at most as many digits as both factors together, so one cell per digit is
    // enough. Cells hold unreduced column sums until the carry pass: 12 x 34 fills 0, 3, 10, 8,
    // which becomes 0, 4, 0, 8 and then "408".
    std::vector<int> cells(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) cells[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    // The pass runs from the units upwards and stops at cell 1, which hands its carry to cell 0.
    for (size_t k = cells.size(); k-- > 1;) {
        cells[k - 1] += cells[k] / 10;
        cells[k] %= 10;
    }
    std::string out;
    for (int c : cells) out += char('0' + c);
    return norm(out);
}

// Brings down one digit of a at a time and counts how often d fits. The remainder is below d
// before each step, so the count stays at 9 or less. For 123 / 12 the digits are 0, 1, 0, giving
// "10". d must not be zero, or the subtraction loop would not end.
std::string div(const std::string& a, const std::string& d) {
    std::string rem = "0", q;
    for (char c : a) {
        rem = norm(rem + c);
        int digit = 0;
        while (cmp(rem, d) >= 0) {
            rem = sub(rem, d);
            ++digit;
        }
        q += char('0' + digit);
    }
    return norm(q);
}

// Writes the value out in full: {"25", "3"} becomes "25000". A zero mantissa returns before the
// exponent is read. The exponent must be small enough to write out as zeros.
std::string expand(const BigNumber& v) {
    std::string m = norm(v[0]);
    if (m == "0") return "0";
    return m + std::string(v.size() > 1 ? std::stoul(v[1]) : 0, '0');
}

}  // namespace ref

// The seed is fixed, so each test that makes its own Random starts from the same sequence and a
// failure can be repeated.
class Random {
public:
    // The first digit is 1 to 9, so the text has no leading zeros and the value is not zero. Even
    // n = 0 gives one digit.
    std::string digits(size_t n) {
        std::string s(1, char('1' + rng_() % 9));
        while (s.size() < n) s += char('0' + rng_() % 10);
        return s;
    }
    // The bound n itself can come up.
    size_t upTo(size_t n) { return rng_() % (n + 1); }
    // A value of 1 to maxDigits digits, split into mantissa and exponent.
    BigNumber value(size_t maxDigits) {
        // g is the digit count of the whole value and m the part kept as mantissa. With g = 7 and
        // m = 3 the exponent is 4. One draw in four puts all g digits in the mantissa and leaves
        // the exponent out.
        size_t g = 1 + upTo(maxDigits - 1);
        size_t m = 1 + upTo(g - 1);
        if (upTo(3) == 0) return {digits(g)};
        return {digits(m), std::to_string(g - m)};
    }

private:
    std::mt19937_64 rng_{20261223};
};

constexpr int kRounds = 400;

// Both operands have at most 99 digits, where results must be exact and written out with exponent
// "0", however the operands were split. The reference subtracts the smaller from the larger, since
// the difference has no sign.
TEST(Property, ExactRegionSumsAndDifferences) {
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        BigNumber a = r.value(99), b = r.value(99);
        std::string x = ref::expand(a), y = ref::expand(b);
        EXPECT_EQ(CC::addition(a, b), (BigNumber{ref::add(x, y), "0"})) << x << " + " << y;
        std::string diff = ref::cmp(x, y) >= 0 ? ref::sub(x, y) : ref::sub(y, x);
        EXPECT_EQ(CC::subtraction(a, b), (BigNumber{diff, "0"})) << x << " - " << y;
        EXPECT_EQ(CC::isSmaller(a, b), ref::cmp(x, y) < 0) << x << " < " << y;
    }
}

TEST(Property, SumsAndDifferencesBeyondTheExactRegionStayWithinAUnit) {
    // The true sum lies in [r, r + 2 x 10^exponent(r)): the smaller operand
    // lost digits below one unit of the larger exponent and the sum lost its
    // cut digit. A smaller operand of at most 99 digits beside one of 101 and
    // more is dropped whole, so there the bound is 10^99.
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        BigNumber a = r.value(250), b = r.value(250);
        if (a.size() == 1) a.push_back("0");
        std::string x = ref::expand(a), y = ref::expand(b);
        // Pairs that both lie in the exact region belong to the test above.
        if (x.size() <= 99 && y.size() <= 99) continue;
        BigNumber s = CC::addition(a, b);
        std::string truth = ref::add(x, y), got = ref::expand(s);
        // This has to be an ASSERT: ref::sub below needs truth >= got, and its result would mean
        // nothing otherwise.
        ASSERT_LE(ref::cmp(got, truth), 0) << x << " + " << y;
        std::string bound = "2" + std::string(std::stoul(s[1]), '0');
        if (std::min(x.size(), y.size()) <= 99 && std::max(x.size(), y.size()) >= 101)
            bound = "1" + std::string(99, '0');
        EXPECT_LT(ref::cmp(ref::sub(truth, got), bound), 0) << x << " + " << y;

        // Differences: the smaller operand rounded down makes r at most one
        // unit above the true difference (the same 10^99 bound where it is
        // dropped whole).
        BigNumber d = CC::subtraction(a, b);
        std::string dTruth = ref::cmp(x, y) >= 0 ? ref::sub(x, y) : ref::sub(y, x);
        std::string dGot = ref::expand(d);
        // The order is the reverse of the sum's, because rounding the subtracted operand down can
        // only raise the difference. It must hold before ref::sub(dGot, dTruth) is called.
        ASSERT_GE(ref::cmp(dGot, dTruth), 0) << x << " - " << y;
        std::string dBound = "1" + std::string(std::stoul(d[1]), '0');
        if (std::min(x.size(), y.size()) <= 99 && std::max(x.size(), y.size()) >= 101)
            dBound = "1" + std::string(99, '0');
        EXPECT_LE(ref::cmp(ref::sub(dGot, dTruth), dBound), 0) << x << " - " << y;
    }
}

TEST(Property, ExactProductsAndCutProducts) {
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        std::string m1 = r.digits(1 + r.upTo(120)), m2 = r.digits(1 + r.upTo(120));
        std::string full = ref::mul(m1, m2);
        EXPECT_EQ(CC::multiplication(BigNumber{m1}, BigNumber{m2}), (BigNumber{full, "0"}));
        EXPECT_EQ(CustomMath::multiplication(m1, m2), full);
        // e1 is at least 1, which puts the product under the cutting rule; the exact products
        // above have no exponents.
        size_t e1 = 1 + r.upTo(50), e2 = r.upTo(50);
        // A cut product keeps as many leading digits as the longer mantissa has, and the exponent
        // grows by the number dropped. For 25e3 x 7e2 the full product is 175, k is 2 and cut is
        // 1, so the result is "17" with exponent 6.
        size_t k = std::max(m1.size(), m2.size());
        BigNumber p = CC::multiplication(BigNumber{m1, std::to_string(e1)}, BigNumber{m2, std::to_string(e2)});
        size_t cut = full.size() > k ? full.size() - k : 0;
        EXPECT_EQ(p, (BigNumber{full.substr(0, full.size() - cut), std::to_string(e1 + e2 + cut)}))
            << m1 << " x " << m2;
    }
}

TEST(Property, DivisionByIntegerAndByLongDivisors) {
    Random r;
    std::mt19937_64 rng(7);
    for (int i = 0; i < kRounds; ++i) {
        std::string a = r.digits(1 + r.upTo(80));
        // A shift of 1 to 63 clears the top bit, so the number fits in int64_t without turning
        // negative, and the varying shift mixes small and large divisors. It can leave zero, which
        // the next line replaces with 1.
        int64_t d = int64_t(rng() >> (1 + rng() % 63));
        if (d <= 0) d = 1;
        EXPECT_EQ(CC::division(BigNumber{a}, d), (BigNumber{ref::div(a, std::to_string(d)), "0"})) << a << " / " << d;
        std::string big = r.digits(1 + r.upTo(40));
        EXPECT_EQ(CC::division(BigNumber{a}, BigNumber{big}), (BigNumber{ref::div(a, big), "0"})) << a << " / " << big;
    }
}

TEST(Property, ZeroQuotientGivesTheTrueFloor) {
    // The mantissas alone give nothing; the exponent has digits to give back.
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        // d has at least one digit more than m, so m / d alone is 0 and the quotient must come
        // from the exponent. For 5e3 / 12 that is 5000 / 12 = 416.
        std::string m = r.digits(1 + r.upTo(10)), d = r.digits(m.size() + 1 + r.upTo(20));
        size_t e = 1 + r.upTo(90);
        BigNumber q = CC::division(BigNumber{m, std::to_string(e)}, BigNumber{d});
        std::string truth = ref::div(m + std::string(e, '0'), d);
        if (truth.size() <= 99) {
            // Only the written-out value is compared, so any split between mantissa and exponent
            // passes.
            EXPECT_EQ(ref::expand(q), truth) << m << "e" << e << " / " << d;
        }
    }
}

TEST(Property, PercentageIsExact) {
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        BigNumber a = r.value(130), b = r.value(130);
        // Adding 1 to 1001 to the mantissa under the same exponent keeps b above a, so these
        // rounds take the division in the reference and not the fixed 100.
        if (i % 2) {  // close operands exercise the long path
            b = a;
            b[0] = ref::add(b[0], std::to_string(1 + r.upTo(1000)));
        }
        std::string x = ref::expand(a), y = ref::expand(b);
        // Appending "00" multiplies by 100, so the result is the whole percentage rounded down: 1
        // of 3 gives 100 / 3 = 33. Below 100 such a number is exact in a float, which allows the
        // plain equality check.
        float expected = ref::cmp(x, y) < 0 ? std::stof(ref::div(x + "00", y)) : 100.0f;
        EXPECT_EQ(CC::getPercentage(a, b), expected) << x << " of " << y;
    }
}

TEST(Property, LabelsShowTheLeadingDigitsOfTheValue) {
    // For 4 to 66 digits the label is floor(value / 10^(3k - 2)) / 100 with
    // the suffix of k; past that the digit count follows "e".
    Random r;
    for (int i = 0; i < kRounds; ++i) {
        BigNumber v = r.value(90);
        std::string x = ref::expand(v);
        std::string label = CC::getAbbreviationForValue(v);
        if (x.size() <= 3) {
            EXPECT_EQ(label, x);
            continue;
        }
        // k counts the full groups of three digits below the leading one. For 12345 k is 1, the
        // divisor is 10 and scaled is 1234, shown as "12.34" plus the suffix of 1. scaled has
        // three to five digits, so at least one stands before the point.
        size_t k = (x.size() - 1) / 3;
        std::string scaled = ref::div(x, "1" + std::string(3 * k - 2, '0'));
        std::string expected = scaled.substr(0, scaled.size() - 2) + "." + scaled.substr(scaled.size() - 2);
        // The suffix comes from the class under test, so this checks which k is chosen and not the
        // suffix texts. A 67-digit value has k = 22 and ends in "e67".
        expected += k <= 21 ? CC::getIterationForAbbreviation(int(k)) : "e" + std::to_string(x.size());
        EXPECT_EQ(label, expected) << x;
    }
}

TEST(Property, MalformedOperandsNeverCrash) {
    // Random junk element texts and element counts; the sanitizer build
    // catches any read outside a text.
    std::mt19937_64 rng(99);
    const std::string alphabet = "0123456789e-+. x";
    auto junk = [&] {
        std::string s;
        // The length is drawn once, 0 to 5 characters, so empty texts occur too.
        for (size_t n = rng() % 6; n; --n) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int i = 0; i < 2000; ++i) {
        BigNumber a, b;
        // Zero to three elements, so operands with no mantissa and with one element too many are
        // both tried.
        for (size_t n = rng() % 4; n; --n) a.push_back(junk());
        for (size_t n = rng() % 4; n; --n) b.push_back(junk());
        BigNumber results[] = {CC::addition(a, b), CC::subtraction(a, b), CC::multiplication(a, b), CC::division(a, b),
                               CC::division(a, int64_t(rng()))};
        // Whatever the input, an operation must return two non-empty digit texts, so that its
        // result can serve as an operand again.
        for (const auto& v : results) {
            ASSERT_EQ(v.size(), 2u);
            for (const auto& t : v)
                ASSERT_TRUE(!t.empty() && t.find_first_not_of("0123456789") == std::string::npos) << t;
        }
        float p = CC::getPercentage(a, b);
        // A NaN would fail this check too, since both comparisons are false for it.
        ASSERT_TRUE(p >= 0.0f && p <= 100.0f);
        // The results of these calls are not checked; they only have to return without a bad read.
        CC::isSmaller(a, b);
        CC::getAbbreviationForValue(a);
        CC::getStringValueForData(a);
        std::string t = junk();
        CC::addition(t, junk());
        CC::getAbbreviationForValue(t, junk());
        CC::getStringValueForData(t);
    }
}

}  // namespace
