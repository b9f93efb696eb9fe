// The three duration texts of the panels: skill and boost timers are stored as
// these texts in the catalogue and shown with them on screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "panels/StorePanel.h"

namespace {

struct SecondsCase {
    const char* text;
    int seconds;
};

TEST(DurationText, ReadsSecondsFromUnitTokens) {
    const SecondsCase cases[] = {
        {"1d 2h 3m 4s", 93784},
        {"30s", 30},
        {"1m 30s", 90},
        {"2h", 7200},
        {"10m 10m", 1200},  // repeated units add up
        {"5x 3s", 3},       // an unknown unit adds nothing
        {"", 0},
        {"s", 0},             // no number
        {"m5 4s", 4},         // the number is all but the last letter
        {"-5s 1s", 1},        // no signs in a duration
        {"1h  1s", 3601},     // a double space is an empty token
        {"99999999999d", 0},  // far beyond any timer: ignored rather than wrapped
        {"24856d", INT_MAX},  // a sum past the int range stops at its top
    };
    for (const auto& c : cases) EXPECT_EQ(StorePanel::getStringTimeInSecond(c.text), c.seconds) << c.text;
}

struct TextCase {
    int seconds;
    const char* text;
};

TEST(DurationText, WritesLargestUnitsFirstWithStrictThresholds) {
    const TextCase cases[] = {
        {0, "0s"},       {30, "30s"},       {60, "60s"},      {61, "1m 1s"},          {3600, "60m 0s"},
        {3601, "1h 1s"}, {86400, "24h 0s"}, {86401, "1d 1s"}, {90061, "1d 1h 1m 1s"}, {93784, "1d 2h 3m 4s"},
        {-1, ""},        {-90000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StorePanel::convertTimeToString(c.seconds), c.text) << c.seconds;
}

TEST(DurationText, WritesMinutesAndSecondsClock) {
    const TextCase cases[] = {
        {0, "00:00"},   {9, "00:09"},   {10, "00:10"},   {60, "00:60"},    {61, "01:01"},
        {599, "09:59"}, {600, "10:00"}, {3600, "60:00"}, {6001, "100:01"}, {-5, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(StorePanel::convertTimeToClockStringSmall(c.seconds), c.text) << c.seconds;
}

TEST(DurationText, WrittenTextsReadBack) {
    for (int seconds : {1, 59, 61, 3599, 3601, 86399, 86401, 90061, 1000000})
        EXPECT_EQ(StorePanel::getStringTimeInSecond(StorePanel::convertTimeToString(seconds)), seconds) << seconds;
}

}  // namespace
