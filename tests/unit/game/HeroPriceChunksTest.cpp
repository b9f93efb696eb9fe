// Prices beyond 500 levels are sums of 500-level chunks. The game adds the
// full chunks as one product while that stays exact; the result must be the
// very value (mantissa and exponent texts alike) that adding the chunks one
// by one gives, for every base the catalogue may hold and at any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/HeroData.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

// The chunk-by-chunk sum, step for step as the rule reads.
BigNumber chunkByChunk(const std::string& basePrice, int currentLevel, int k) {
    std::string mantissa, exponent;
    textParse::soundAmountText(basePrice, mantissa, exponent);
    const BigNumber base = CC::getNewVector(mantissa, exponent);
    long long n = static_cast<long long>(k) + currentLevel - 1;
    BigNumber total = CC::getNewVector("0");
    do {
        const long long p = std::clamp<long long>(n, 0, 500);
        char printed[512];
        std::snprintf(printed, sizeof printed, "%.6f", std::floor(std::pow(1.07, static_cast<double>(p)) * 100));
        const std::vector<std::string> parts = textParse::split(printed, ".");
        const BigNumber factor = CC::getNewVector(parts[0], parts.size() > 1 ? parts[1] : "0");
        total = CC::addition(total, CC::division(CC::multiplication(base, factor), 100));
        n -= std::max<long long>(p, 1);
    } while (n > 0);
    return total;
}

}  // namespace

TEST(HeroPriceChunks, SameValueAsAddingEveryChunk) {
    const char* bases[] = {"20",
                           "50",
                           "400",
                           "1600",
                           "6553600",
                           "1e3",
                           "16384e10",
                           "123456789012345678",
                           "98765432109876543210987654321",
                           "4e40",
                           "7e95",
                           "31e120"};
    const int levels[] = {0, 1, 250, 498, 499, 500, 501, 999, 1000, 1001, 1499, 4762, 139385, 305326, 2000000};
    const int ks[] = {1, 2, 10, 100};
    for (const char* base : bases) {
        for (int level : levels) {
            for (int k : ks) {
                SCOPED_TRACE(std::string(base) + " at level " + std::to_string(level) + " + " + std::to_string(k));
                EXPECT_EQ(HeroData::priceForLevel(base, level, k), chunkByChunk(base, level, k));
            }
        }
    }
}

TEST(HeroPriceChunks, SameValueInAnyOrderAndPastTheKeptTotals) {
    // The running totals of a base are kept as they are reached: a lower
    // level after a higher one, and levels past the bound of what is kept
    // (20,000 chunks), still give the chunk-by-chunk sum.
    for (const char* base : {"31e120", "7e95"}) {
        for (int level : {12000000, 2000000, 501, 1000000, 10000001, 10000500, 11999999}) {
            SCOPED_TRACE(std::string(base) + " at level " + std::to_string(level));
            EXPECT_EQ(HeroData::priceForLevel(base, level, 1), chunkByChunk(base, level, 1));
        }
    }
}
