// The time rules the three battle boosts share, one table over the kinds.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/Boost.h"

namespace {

struct BoostCase {
    const BoostKind* kind;
    const char* settingsKey;
    int ticksFromThreeToEnd;  // the auto tapper and magnet show their last second 0, double coins does not
};

const BoostCase kCases[] = {
    {&Boost::kAutoTapper, "AutoTapper", 4},
    {&Boost::kMagnet, "Magnet", 4},
    {&Boost::kDoubleCoins, "CoinsDoubleFor5Min", 3},
};

TEST(Boost, EachKindCountsDownFromItsStoredStartAndEndsOnItsLastSecond) {
    for (const BoostCase& c : kCases) {
        SCOPED_TRACE(c.settingsKey);
        EXPECT_EQ(std::string(c.kind->settingsKey), c.settingsKey);

        Boost boost(*c.kind);
        EXPECT_FALSE(boost.isShown()) << "a battle starts with no boost";
        EXPECT_TRUE(boost.mayStart());

        const int now = 1'000'000;
        boost.load(Boost::remaining(now - 10, 30, now));
        EXPECT_EQ(boost.time(), 20) << "the time really left after a restart";
        EXPECT_TRUE(boost.isRunning());
        EXPECT_FALSE(boost.mayStart()) << "no second start while shown";

        boost.load(3);
        int ticks = 0;
        while (!boost.tick()) {
            ++ticks;
            ASSERT_LT(ticks, 10) << "the countdown must end";
        }
        EXPECT_EQ(ticks + 1, c.ticksFromThreeToEnd);
        EXPECT_EQ(boost.time(), c.kind->endsAt);
        EXPECT_FALSE(boost.isRunning()) << "an ended boost doubles nothing";
    }
}

TEST(Boost, RemainingTimeOfStoredStarts) {
    struct {
        int64_t start;
        int duration;
        int64_t now;
        int expected;
    } cases[] = {
        {0, 300, 5000, -1},                             // never started
        {-7, 300, 5000, -1},                            // a damaged start is never started too
        {5000, 300, 5000, 300},                         // started now
        {4000, 300, 5000, -700},                        // long over: not shown
        {6000, 300, 5000, 300},                         // in the future (clock set back): no more than its duration
        {INT64_MAX, 300, 5000, 300},                    // far in the future too
        {1, INT_MAX, 1, INT_MAX / 2},                   // a huge duration stays inside int
        {1, 0, INT_MAX, -1},                            // far in the past
        {(1LL << 32) + 5, 300, (1LL << 32) + 10, 295},  // past 2038
    };
    for (const auto& c : cases)
        EXPECT_EQ(Boost::remaining(c.start, c.duration, c.now), c.expected) << c.start << " " << c.duration;
}

}  // namespace
