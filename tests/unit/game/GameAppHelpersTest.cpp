// The small helpers of GameApp that every screen uses: version numbers, the
// UI scale table, text splitting, dates and the direct-child test.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "game/GameApp.h"

namespace {

// The number is major x 10000 + minor x 100 + patch, so 1.10 gives 10000 + 1000 = 11000 and ranks
// above 1.2.3 with 10203. Absent parts count as 0 and a fourth part is ignored.
TEST(GameAppVersion, NumericFormOfVersionTexts) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1.2.3", 10203},
        {"1.10", 11000},
        {"2", 20000},
        {"0.1", 100},
        {"1.0.0", 10000},
        {"1.2.10", 10210},
        {"12.1", 120100},
        {"1.2.3.4", 10203},
        {"10.20.30", 102030},
        {"1.09.1", 10901},
        // Components that are not plain numbers read their leading digits.
        {"1.2-beta", 10200},
        {"v1.2", 200},
        {"", 0},
        {"x.y.z", 0},
        {"1..3", 10003},
        // Digits beyond an int saturate instead of overflowing.
        {"99999.99999.99999", INT_MAX},
        {"123456789012345678901234567890", INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(GameApp::getAppVersion(c.text), c.expected) << c.text;
}

TEST(GameAppScale, FirstRowWhoseBothBoundsHoldWins) {
    // Width and height must both reach a row's bounds. 1280 x 2048 gets 2.0, while one pixel less
    // on either side falls to 1.75. A window of 2000 x 900 gets only 0.875 because its height is
    // short, and 0 x 0 ends at the smallest scale.
    const struct {
        float width, height, scale;
    } cases[] = {
        {1080, 1920, 1.5f},  {1440, 2960, 2.0f},  {1536, 2048, 2.0f}, {480, 800, 0.75f},
        {320, 480, 0.5f},    {320, 470, 0.4f},    {1280, 2048, 2.0f}, {1279, 2048, 1.75f},
        {1280, 2047, 1.75f}, {720, 1280, 1.125f}, {800, 1280, 1.25f}, {640, 960, 1.0f},
        {560, 840, 0.875f},  {2000, 900, 0.875f}, {2000, 830, 0.75f}, {0, 0, 0.4f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameApp::scaleForWindowSize(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(GameAppSplit, PiecesLeftToRightWithEmptyOnes) {
    using Pieces = std::vector<std::string>;
    // Each separator found adds one piece, so a separator at either end leaves an empty piece
    // there and an empty text still gives one piece. Matches do not overlap: "aaa" at "aa" is cut
    // once, leaving "" and "a".
    const struct {
        const char* text;
        const char* separator;
        Pieces expected;
    } cases[] = {
        {"1.2.3", ".", {"1", "2", "3"}},
        {"15e3", "e", {"15", "3"}},
        {"15", "e", {"15"}},
        {"a..b", ".", {"a", "", "b"}},
        {"a.", ".", {"a", ""}},
        {".a", ".", {"", "a"}},
        {"", ".", {""}},
        {"type=rewardgems&rewardamount=5", "&", {"type=rewardgems", "rewardamount=5"}},
        {"a<>b<>c", "<>", {"a", "b", "c"}},
        {"aaa", "aa", {"", "a"}},
        {"abc", "", {"abc"}},  // an empty separator splits nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameApp::componentSeparatedByString(c.text, c.separator), c.expected)
            << c.text << " at " << c.separator;
        // Both split functions must agree on every row, including separators longer than one
        // character.
        EXPECT_EQ(GameApp::componentSeparatedByWord(c.text, c.separator), c.expected);
    }
}

TEST(GameAppDate, YearMonthDayWithLeadingZeros) {
    const struct {
        int year, month, day;
        const char* expected;
    } cases[] = {
        {2024, 3, 7, "2024-03-07"},
        {2024, 12, 25, "2024-12-25"},
        {2025, 1, 1, "2025-01-01"},
        {2026, 10, 9, "2026-10-09"},
    };
    for (const auto& c : cases) {
        std::tm local{};
        // The fields carry the full year and a month from 1 to 12, unlike the C library's usual
        // years since 1900 and months from 0. A std::tm straight from localtime would print a
        // wrong date here.
        local.tm_year = c.year;
        local.tm_mon = c.month;
        local.tm_mday = c.day;
        EXPECT_EQ(GameApp::formatDate(local), c.expected);
    }
}

TEST(GameAppDate, TodayComesFromTheGameClockInLocalTime) {
    const char* savedTz = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. After that the
    // pointer only tells whether TZ was set at all.
    const std::string saved = savedTz ? savedTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    engine::Clock* clock = engine::Clock::getInstance();
    // The first number is midnight UTC; 12 x 3600 = 43200 more gives 1709812800, and the fraction
    // of 0.75 is dropped.
    clock->useVirtualTime(1709769600.0 + 12 * 3600 + 0.75);  // 7 March 2024, 12:00:00.75 UTC
    EXPECT_EQ(GameApp::getTime(), 1709812800);               // whole seconds
    EXPECT_EQ(GameApp::getCurrentDate(), "2024-03-07");
    // This call follows the same convention as formatDate: full year, months from 1.
    const std::tm now = GameApp::getCurrentDateAndTime();
    EXPECT_EQ(now.tm_year, 2024);
    EXPECT_EQ(now.tm_mon, 3);
    EXPECT_EQ(now.tm_mday, 7);
    EXPECT_EQ(now.tm_hour, 12);
    clock->set(1735084800.0);  // 25 December 2024
    EXPECT_EQ(GameApp::getCurrentDate(), "2024-12-25");
    // This is 2 to the power of 32. A time squeezed into 32 bits would wrap to 0 and show a date
    // in 1970.
    clock->set(4294967296.0);  // past the 32-bit seconds, signed and unsigned
    EXPECT_EQ(GameApp::getTime(), 4294967296LL);
    EXPECT_EQ(GameApp::getCurrentDate(), "2106-02-07");
    // The clock and the time zone are shared by the whole process, so both are put back for the
    // tests that follow.
    clock->useSystemTime();
    // An unset TZ and an empty one mean different things to the C library, hence the two branches.
    if (savedTz) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(GameAppText, NoPointerGivesTheEmptyText) {
    // The casts choose between the two overloads; a bare nullptr would be ambiguous.
    EXPECT_EQ(GameApp::convertCharPointerToString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(GameApp::convertCharPointerToString(static_cast<const unsigned char*>(nullptr)), "");
    EXPECT_EQ(GameApp::convertCharPointerToString("Hero 1"), "Hero 1");
    const unsigned char column[] = "15e3";
    EXPECT_EQ(GameApp::convertCharPointerToString(column), "15e3");
}

TEST(GameAppContains, OnlyDirectChildrenCount) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    engine::Node* removed = engine::Node::create();
    parent->retain();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->addChild(removed);
    // The extra reference is taken before removeChild, which may drop the last one, so the pointer
    // can still be compared afterwards.
    removed->retain();
    parent->removeChild(removed);

    EXPECT_TRUE(GameApp::isContainObject(parent, child));
    EXPECT_FALSE(GameApp::isContainObject(parent, grandchild));
    EXPECT_FALSE(GameApp::isContainObject(parent, removed));
    // A node does not count as its own child, and a null on either side answers false.
    EXPECT_FALSE(GameApp::isContainObject(parent, parent));
    EXPECT_FALSE(GameApp::isContainObject(nullptr, child));
    EXPECT_FALSE(GameApp::isContainObject(parent, nullptr));

    // Each release balances one of the retains above.
    removed->release();
    parent->release();
}

TEST(GameAppTestMode, IsNeverOn) { EXPECT_FALSE(GameApp::isTestMode()); }

}  // namespace
