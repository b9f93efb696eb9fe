// What a save may hand back: stamps from a clock that went back, and ids,
// levels and counts a damaged file made out of range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/StoredValues.h"
#include "data/TextParse.h"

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

TEST(StoredValues, APlayTimeAheadOfTheClockStaysUnlessItIsMoreThanTwoDaysAhead) {
    const int64_t now = 1'000'000;
    struct {
        int64_t stored, written;
    } cases[] = {
        {now - 50, now},           // the past: the clock moves it on
        {now + 3600, now + 3600},  // clock set back an hour: kept
        {now + stored::kMaxAheadSeconds, now + stored::kMaxAheadSeconds},
        {now + stored::kMaxAheadSeconds + 1, now},  // damaged: now
        {0, now},
    };
    for (const auto& c : cases) EXPECT_EQ(stored::forwardStamp(c.stored, now), c.written) << c.stored;
}

// Amounts as a damaged or edited row may hold them; SQLite gives a REAL stored
// in a text column back as "1.0e+308", and a NULL as "".
TEST(StoredValues, AStoredAmountReadsAsTheNearestSoundValue) {
    using K = textParse::StoredAmount;
    struct {
        const char *mantissa, *exponent;
        K kind;
        const char* value;  // mantissa "e" exponent after the read
    } cases[] = {
        {"15", "3", K::Sound, "15e3"},
        {"0015", "000", K::Sound, "0015e000"},  // sound texts are kept exactly
        {"1.0e+308", "0", K::Rewritten, "1e308"},
        {"1e308", "0", K::Rewritten, "1e308"},
        {" 12 ", "0", K::Rewritten, "12e0"},
        {"12.75", "0", K::Rewritten, "12e0"},  // the fraction is cut off
        {"1.5e2", "1", K::Rewritten, "15e2"},
        {"5000", "-2", K::Rewritten, "50e0"},
        {"5", "-3", K::Rewritten, "0e0"},
        {"7", "+4", K::Rewritten, "7e4"},
        {"-100", "0", K::Negative, "0e0"},
        {"-0", "0", K::Rewritten, "0e0"},
        {"5", "abc", K::BadExponent, "5e0"},
        {"5", "", K::BadExponent, "5e0"},
        {"5", "1.5", K::BadExponent, "5e0"},
        {"abc", "0", K::Unreadable, "0e0"},
        {"", "0", K::Unreadable, "0e0"},
        {"1e", "0", K::Unreadable, "0e0"},
        {"1e99999999999", "0", K::Unreadable, "0e0"},
        {"1.5", "123456789012345678901234", K::Rewritten, "1e123456789012345678901234"},
    };
    for (const auto& c : cases) {
        std::string m, e;
        EXPECT_EQ(textParse::readStoredAmount(c.mantissa, c.exponent, m, e), c.kind) << c.mantissa << " " << c.exponent;
        EXPECT_EQ(m + "e" + e, c.value) << c.mantissa << " " << c.exponent;
    }
}

TEST(StoredValues, DaysComeFromTheCalendarAlonePast2038) {
    struct {
        int64_t year;
        int month, day;
        int64_t days;
    } cases[] = {
        {1970, 1, 1, 0},      {1969, 12, 31, -1},  {2000, 2, 29, 11016},  {2038, 1, 19, 24855},
        {2038, 1, 20, 24856}, {2106, 2, 7, 49710}, {2400, 2, 29, 157113}, {1600, 3, 1, -135080},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored::daysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
        int64_t year = 0;
        int month = 0, day = 0;
        stored::civilFromDays(c.days, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
    int64_t days = 0;
    EXPECT_TRUE(stored::dayNumber("2038-01-20", days));
    EXPECT_EQ(days, 24856);
    for (const char* bad : {"", "2038-1-20", "2038-13-01", "2038-00-10", "20x8-01-01"})
        EXPECT_FALSE(stored::dayNumber(bad, days)) << bad;
}

// Where time_t ends in 2038, the offset of a later instant still follows the
// zone's daylight-saving rules: the same as a 64-bit time_t gives.
TEST(StoredValues, TheLocalOffsetPast2038IsRightWhereTimeTHas32Bits) {
    const char* savedTz = std::getenv("TZ");
    const std::string saved = savedTz ? savedTz : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // a rule, no zone files needed
    ::tzset();
    struct {
        int64_t at;
        int64_t offset;
    } cases[] = {
        {2147483647, -5 * 3600},  // 2038-01-19, winter
        {stored::daysFromCivil(2040, 7, 1) * 86400, -4 * 3600},
        {stored::daysFromCivil(2050, 7, 1) * 86400, -4 * 3600},
        {stored::daysFromCivil(2090, 1, 1) * 86400, -5 * 3600},
        {stored::daysFromCivil(2045, 3, 12) * 86400 + 8 * 3600, -4 * 3600},  // just after the change
        {stored::daysFromCivil(2045, 3, 12) * 86400 + 6 * 3600, -5 * 3600},  // just before it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored::localOffset(c.at, INT32_MAX), c.offset) << c.at;
        EXPECT_EQ(stored::localOffset(c.at), c.offset) << c.at;
    }
    if (savedTz) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
