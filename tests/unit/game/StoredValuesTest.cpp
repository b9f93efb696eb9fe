// What a save may hand back: stamps from a clock that went back, and ids,
// levels and counts a damaged file made out of range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "data/StoredValues.h"

namespace {

constexpr int64_t kPast2038 = (int64_t(1) << 31) + 1000;

TEST(StoredValues, AStampIsNeverLaterThanNowAndZeroMeansNever) {
    struct {
        int64_t value, now, stamp, elapsed;
    } cases[] = {
        {0, 5000, 0, 0},                                  // never set
        {-7, 5000, 0, 0},                                 // damaged: never set
        {INT64_MIN, 5000, 0, 0},                          //
        {4000, 5000, 4000, 1000},                         // the past as stored
        {1, 5000, 1, 4999},                               // however far back
        {5000, 5000, 5000, 0},                            // now
        {6000, 5000, 5000, 0},                            // the clock went back: now, nothing elapsed
        {INT64_MAX, 5000, 5000, 0},                       //
        {kPast2038 - 95, kPast2038, kPast2038 - 95, 95},  // past 2038 in 64 bits
        {INT_MAX, kPast2038, INT_MAX, kPast2038 - INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored::stamp(c.value, c.now), c.stamp) << c.value << " at " << c.now;
        EXPECT_EQ(stored::elapsed(c.value, c.now), c.elapsed) << c.value << " at " << c.now;
    }
}

TEST(StoredValues, ADayAheadOfTodayIsNoNewDay) {
    struct {
        const char* stored;
        bool newDay;
    } cases[] = {
        {"2026-01-01", true},  {"2025-12-31", true},
        {"2026-01-02", false},  // the day itself
        {"2026-01-03", false},  // the clock went back
        {"2027-01-01", false}, {"", true},
        {"2026-1-1", true},  // never set, damaged
        {"2026-01-0x", true},  {"9999-99-99", false},
    };
    for (const auto& c : cases) EXPECT_EQ(stored::isNewDay(c.stored, "2026-01-02"), c.newDay) << c.stored;
}

TEST(StoredValues, ClampsAndIncrementsStayInRange) {
    struct {
        int64_t value;
        int lo, hi, expected;
    } clamps[] = {
        {5, 1, 10, 5},
        {0, 1, 10, 1},
        {-5, 1, 10, 1},
        {11, 1, 10, 10},
        {INT64_MAX, 0, 7, 7},
        {INT64_MIN, 0, 7, 0},
        {INT_MAX, 1, stored::kMaxZoneId, stored::kMaxZoneId},
    };
    for (const auto& c : clamps) EXPECT_EQ(stored::clampInt(c.value, c.lo, c.hi), c.expected) << c.value;

    struct {
        int value;
        int64_t by;
        int hi, expected;
    } adds[] = {
        {1, 1, 10, 2},
        {9, 100, 10, 10},
        {INT_MAX, 1, INT_MAX, INT_MAX},  // would wrap to INT_MIN as an int
        {stored::kMaxLevel - 3, 100, stored::kMaxLevel, stored::kMaxLevel},
        {0, -5, 10, 0},
    };
    for (const auto& a : adds) EXPECT_EQ(stored::add(a.value, a.by, a.hi), a.expected) << a.value << " + " << a.by;
}

}  // namespace
