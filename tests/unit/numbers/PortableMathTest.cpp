// Logarithms and powers with the same bits everywhere: correctly rounded where
// the C libraries part, exact where the result is a double, and one checksum
// over many inputs that the native and the browser runs of this test share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/PortableMath.h"

namespace {

enum class Fn { Log10, Exp10, Pow };

struct Case {
    Fn fn;
    double x, y, expected;
};

double apply(const Case& c) {
    switch (c.fn) {
        case Fn::Log10:
            return portable::log10(c.x);
        case Fn::Exp10:
            return portable::exp10(c.x);
        case Fn::Pow:
            return portable::pow(c.x, c.y);
    }
    return 0;
}

}  // namespace

TEST(PortableMath, CorrectlyRoundedWhereTheCLibrariesDiffer) {
    // Expected values are the true results rounded to nearest (200-bit
    // arithmetic). The first five are inputs the bot meets; the last six are
    // ones where glibc on x86-64 is one unit off.
    const Case cases[] = {
        {Fn::Log10, 40, 0, 0x1.9a209a84fbcffp+0},
        {Fn::Log10, 1.15, 0, 0x1.f13c98e835fe9p-5},
        {Fn::Log10, 2, 0, 0x1.34413509f79ffp-2},
        {Fn::Log10, 123456789, 0, 0x1.02edb0d141289p+3},
        {Fn::Pow, 500, 1.5, 0x1.5d62b816efe27p+13},
        {Fn::Pow, 37000, 2.5, 0x1.ea7ead4fe23eep+37},
        {Fn::Exp10, -0x1.61304883f076p+7, 0, 0x1.4a05e185971a7p-587},
        {Fn::Exp10, -0x1.5d8a6b01e57cp+7, 0, 0x1.57cf9f1668bc1p-581},
        {Fn::Exp10, -0x1.24b4276aceaf7p+8, 0, 0x1.944bbd1109069p-973},
        {Fn::Pow, 0x1.767e050e4d702p+4, 0x1.bc37439308e9cp+1, 0x1.b981ee2c82fe2p+15},
        {Fn::Pow, 0x1.666ae7402cd6ap+0, 0x1.545d5678ac1e1p+2, 0x1.7f34712bba2eap+2},
        {Fn::Pow, 0x1.3343603e6af99p-3, -0x1.3339c1765dc25p+2, 0x1.1985b89f3ad99p+13},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c), c.expected) << std::hexfloat << c.x << " " << c.y;
}

TEST(PortableMath, ExactWhereTheResultIsADouble) {
    double power = 1;
    for (int k = 0; k <= 22; ++k, power *= 10) {
        EXPECT_EQ(portable::exp10(k), power) << k;
        EXPECT_EQ(portable::log10(power), k) << k;
        EXPECT_EQ(portable::pow(10, k), power) << k;
    }
    EXPECT_EQ(portable::pow(2, -1074), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(portable::pow(9, 0.5), 3);
}

TEST(PortableMath, EdgesOfTheDomain) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {Fn::Log10, 0, 0, -inf}, {Fn::Log10, inf, 0, inf}, {Fn::Log10, 1, 0, 0},     {Fn::Exp10, 309, 0, inf},
        {Fn::Exp10, -400, 0, 0}, {Fn::Exp10, -inf, 0, 0},  {Fn::Exp10, inf, 0, inf}, {Fn::Pow, 0, 2, 0},
        {Fn::Pow, 0, -2, inf},   {Fn::Pow, 5, 0, 1},       {Fn::Pow, 1, inf, 1},     {Fn::Pow, 2, inf, inf},
        {Fn::Pow, 0.5, inf, 0},  {Fn::Pow, inf, -1, 0},    {Fn::Pow, 1e300, 2, inf},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c), c.expected) << c.x << " " << c.y;
    EXPECT_TRUE(std::isnan(portable::log10(-1)));
    EXPECT_TRUE(std::isnan(portable::pow(-2, 0.5)));
    EXPECT_TRUE(std::isnan(portable::exp10(std::nan(""))));
}

// The browser build runs this test too: the same inputs must give the same
// bits there as natively.
TEST(PortableMath, SameBitsOnEveryPlatform) {
    uint64_t state = 88172645463325252ULL, hash = 1469598103934665603ULL;
    auto next = [&state] {  // xorshift: the inputs themselves need no library
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state >> 11) * 0x1p-53;  // [0, 1)
    };
    auto mix = [&hash](double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ULL;
    };
    for (int i = 0; i < 20000; ++i) {
        const double u = next(), v = next();
        mix(portable::log10(std::ldexp(1 + u, int(v * 2000) - 1000)));
        mix(portable::exp10(600 * u - 300));
        mix(portable::pow(1 + 50 * u, 8 * v - 4));
    }
    EXPECT_EQ(hash, 3835091868004143470ULL);
}
