// The game's powers are the same bits on every platform: the tables are
// pinned, the exact steps around them are exact, and the powers past the
// tables' range have the true digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "numbers/ClickerCalculation.h"
#include "numbers/PlatformPowers.h"

namespace {

// glibc prints a double's integer part exactly: the reference for integerDigits.
std::string printedIntegerPart(double x) {
    std::string text(size_t(std::snprintf(nullptr, 0, "%.6f", x)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.6f", x);
    return text.substr(0, text.find('.'));
}

}  // namespace

TEST(PlatformPowers, TheTablesHoldTheValuesTheGameAlwaysHad) {
    EXPECT_EQ(powers::tableChecksum(), 0xdcfbca6a081a4d80ULL);
    struct Spot {
        double (*power)(int);
        int exponent;
        double value;
    };
    const Spot spots[] = {
        {powers::pow107, -1, 0x1.de81323e34a2bp-1},   {powers::pow107, 0, 1.0},
        {powers::pow107, 500, 0x1.bf649042083e1p+48}, {powers::pow155, 139, std::pow(1.55, 139)},
        {powers::pow1145, 360, std::pow(1.145, 360)}, {powers::pow13, 2687, std::pow(1.3, 2687)},
    };
    for (const Spot& s : spots) EXPECT_EQ(s.power(s.exponent), s.value) << s.exponent;
    // The last power of 1.3 whose hundredfold a double holds.
    EXPECT_TRUE(std::isfinite(powers::pow13(powers::kMaxPow13) * 100));
    const powers::Leading top = powers::contributionLeading(500);
    EXPECT_EQ(top.digits, 4919136145920616ULL);
    EXPECT_EQ(top.exponent, 1);
}

TEST(PlatformPowers, IntegerDigitsAreExact) {
    struct Case {
        double x;
        const char* digits;
    };
    const Case cases[] = {
        {0, "0"},
        {0.999, "0"},
        {-5, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {1, "1"},
        {123.75, "123"},
        {18446744073709551616.0, "18446744073709551616"},  // 2^64: the first past 64-bit integers
        {1e22, "10000000000000000000000"},
        {1e23, "99999999999999991611392"},  // the double nearest 10^23
    };
    for (const Case& c : cases) EXPECT_EQ(powers::integerDigits(c.x), c.digits) << c.x;
    EXPECT_EQ(powers::integerDigits(DBL_MAX), printedIntegerPart(DBL_MAX));
    // Every value the formulas take the digits of.
    for (int e = powers::kMinPow107; e <= powers::kMaxPow107; ++e)
        ASSERT_EQ(powers::integerDigits(std::floor(powers::pow107(e) * 100)),
                  printedIntegerPart(std::floor(powers::pow107(e) * 100)))
            << e;
    for (int e = 0; e <= powers::kMaxPow155; ++e)
        ASSERT_EQ(powers::integerDigits(powers::pow155(e) * 100), printedIntegerPart(powers::pow155(e) * 100)) << e;
    for (int e = 0; e <= powers::kMaxPow1145; ++e)
        ASSERT_EQ(powers::integerDigits(powers::pow1145(e) * 100), printedIntegerPart(powers::pow1145(e) * 100)) << e;
    for (int e = 0; e <= powers::kMaxPow13; ++e)
        ASSERT_EQ(powers::integerDigits(powers::pow13(e) * 100), printedIntegerPart(powers::pow13(e) * 100)) << e;
}

// 13^n = digits x 10^exponent with the true 17 leading digits (truncated), far
// past the double range and without a wider long double.
TEST(PlatformPowers, PowersOf13PastTheDoubleRangeHaveTheTrueDigits) {
    struct Case {
        int64_t n;
        uint64_t digits;
        int64_t exponent;
    };
    // References: exact integer powers (small n) and 80-digit decimal powers.
    const Case cases[] = {
        {0, 10000000000000000ULL, -16},
        {1, 13000000000000000ULL, -15},
        {15, 51185893014090757ULL, 0},  // 13^15 itself, 17 digits
        {2688, 19042808532268499ULL, 2978},
        {2690, 32182346419533763ULL, 2980},
        {10000, 27134577787329316ULL, 11123},
        {200000, 46823229793792601ULL, 222772},
        {2000000, 50653991544855852ULL, 2227870},
        {429496729, 12796199333504237ULL, 478435010},  // the zone counter's end, INT_MAX / 5
    };
    for (const Case& c : cases) {
        const powers::Leading lead = powers::power13Leading(c.n);
        EXPECT_EQ(lead.digits, c.digits) << c.n;
        EXPECT_EQ(lead.exponent, c.exponent) << c.n;
    }
    // Against the exact powers the big numbers give, for a run of small n.
    BigNumber exact = ClickerCalculation::getNewVector("1", "0");
    for (int n = 0; n <= 60; ++n) {
        const std::string digits = ClickerCalculation::getStringValueForData(exact);
        const powers::Leading lead = powers::power13Leading(n);
        const std::string padded = (digits + std::string(17, '0')).substr(0, 17);
        ASSERT_EQ(std::to_string(lead.digits), padded) << n;
        ASSERT_EQ(lead.exponent, int64_t(digits.size()) - 17) << n;
        exact = ClickerCalculation::multiplication(exact, ClickerCalculation::getNewVector("13", "0"));
    }
}
