#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "data/AssetPaths.h"
#include "engine/UserDefault.h"

namespace {
using CC = ClickerCalculation;
// Writes the exponent out, so two values that split their digits differently still compare equal.
std::string full(const BigNumber& v) { return CC::getStringValueForData(v); }
}  // namespace

// The second argument is the opponent's index and the third marks a boss, so the boss rows use
// index 9. Boss hit points are ten times the ordinary ones. The boss reward is no fixed multiple
// of the ordinary reward listed: zone 5 has 9 and 90, zone 6 has 9 and 920.
TEST(ZoneFormula, SampleTable) {
    struct Case {
        int zone;
        const char *hp, *bossHp, *reward, *bossReward;
    };
    const Case cases[] = {
        {1, "5", "50", "5", "50"},         {2, "26", "260", "6", "60"},
        {3, "44", "440", "7", "70"},       {5, "98", "980", "9", "90"},
        {6, "139", "1390", "9", "920"},    {10, "606", "6060", "40", "4040"},
        {11, "900", "9000", "60", "6000"}, {20, "41524", "415240", "2768", "276820"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(full(DBZone::getZoneHp(c.zone, 0, false)), c.hp);
        EXPECT_EQ(full(DBZone::getZoneHp(c.zone, 9, true)), c.bossHp);
        EXPECT_EQ(full(DBZone::getZoneReward(c.zone, 0, false)), c.reward);
        EXPECT_EQ(full(DBZone::getZoneReward(c.zone, 9, true)), c.bossReward);
    }
}

TEST(ZoneFormula, RuleBoundaries) {
    // 140 -> 141: the hit points jump from 28 digits to 30.
    EXPECT_EQ(full(DBZone::getZoneHp(140, 0, false)).size(), 28u);
    EXPECT_EQ(full(DBZone::getZoneHp(141, 0, false)).size(), 30u);
    // From 501 on: (K1 x K2 x S + 139) x 10 with S = 1, 1, 99 for zones 501, 502, 600.
    const BigNumber k1k2 = CC::multiplication("28582883926875916885490139136", "147902393873969239293952");
    // K1 has 29 digits and K2 has 24, so the reference is built with BigNumber operations. Both
    // exponents are 0, which keeps every digit of the product.
    auto expected = [&](const char* s) {
        return full(CC::multiplication(
            CC::addition(CC::multiplication(k1k2, CC::getNewVector(s, "0")), CC::getNewVector("139", "0")),
            CC::getNewVector("10", "0")));
    };
    EXPECT_EQ(full(DBZone::getZoneHp(501, 0, false)), expected("1"));
    EXPECT_EQ(full(DBZone::getZoneHp(502, 0, false)), expected("1"));
    EXPECT_EQ(full(DBZone::getZoneHp(600, 0, false)), expected("99"));
    // Hit points keep growing past the last playable zone.
    EXPECT_TRUE(CC::isSmaller(DBZone::getZoneHp(1000, 0, true), DBZone::getZoneHp(1001, 0, true)));
}

TEST(ZoneFormula, HitPointsPastZone500MatchTheZoneByZoneSum) {
    // The sum as it was first written, one zone at a time with a text
    // conversion per step, taken in one pass over the zones of the table.
    auto integerPart = [](double x) {
        // 512 characters hold any double in this format, whose whole part has at most 309 digits.
        // Cutting at the point drops the fraction after rounding to six decimals: 114.5 becomes
        // 114.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.6f", x);
        std::string text(buffer);
        return text.substr(0, text.find('.'));
    };
    // Must stay in ascending order, because k and s carry on from one zone to the next. Several
    // entries sit where the step changes: it becomes 1 at k = 500001, which zone 500003 is the
    // first to include.
    const int zones[] = {501,     502,     503,     600,     1000,    100000,  499999,  500001,
                         500002,  500003,  500004,  999999,  1000001, 1000002, 1000003, 1000004,
                         1499999, 1500002, 1500003, 2000003, 2000004, 2345678};
    const BigNumber k1k2 = CC::multiplication("28582883926875916885490139136", "147902393873969239293952");
    std::vector<BigNumber> expected;
    long long s = 0;
    int k = 500;
    for (int z : zones) {
        // Adds the terms for k = 500 up to z - 2. While step is 0 a term is 114 / 100 = 1, so zone
        // 600 collects 99 of them. With step 1 it is 214 / 100 = 2.
        for (; k <= z - 2; ++k) {
            const long long step = (static_cast<long long>(k) - 1) / 500 / 1000;
            s += std::stoll(integerPart((static_cast<double>(step) + 1.145) * 100)) / 100;
        }
        // Zone 501 has no terms, and its sum of 0 is replaced by 1. Zone 502 has one term of 1, so
        // both zones have the same hit points.
        const BigNumber slow = CC::multiplication(
            CC::addition(CC::multiplication(k1k2, CC::getNewVector(std::to_string(s == 0 ? 1 : s), "0")),
                         CC::getNewVector("139", "0")),
            CC::getNewVector("10", "0"));
        EXPECT_EQ(DBZone::getZoneHp(z, 0, false), slow) << "zone " << z;
        expected.push_back(slow);
    }
    // The far end of the zone counter still grows, and having been there
    // changes no nearer zone.
    EXPECT_TRUE(CC::isSmaller(DBZone::getZoneHp(100000000, 0, false), DBZone::getZoneHp(INT_MAX, 0, false)));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(DBZone::getZoneHp(zones[i], 0, false), expected[i]) << "zone " << zones[i];
}

// Past zone 50 the points are 1.3^(zone / 5) x (zone - 35), with a whole-number division and the
// fraction dropped. Zone 51 gives 1.3^10 x 16 = 220.57, so 220. Zone 50 still gives 0.
TEST(ZoneFormula, PrestigePointsWithoutArtifacts) {
    EXPECT_EQ(full(DBZone::getPrestigeBasePoints(50)), "0");
    EXPECT_EQ(full(DBZone::getPrestigeBasePoints(51)), "220");
    EXPECT_EQ(full(DBZone::getPrestigeBasePoints(55)), "358");
    EXPECT_EQ(full(DBZone::getPrestigeBasePoints(60)), "582");
}

TEST(ZoneFormula, PrestigePointsStaySoundPastTheDoubleRange) {
    // From zone 13,440 on 1.3^(zone / 5) x 100 is beyond any double. The
    // reference is exact: 13^n x (zone - 35) holds the true points times 10^n.
    auto power13 = [](int n) {
        BigNumber result = CC::getNewVector("1", "0"), base = CC::getNewVector("13", "0");
        for (; n; n >>= 1) {
            if (n & 1) result = CC::multiplication(result, base);
            base = CC::multiplication(base, base);
        }
        return result;
    };
    struct Case {
        int zone;
        std::size_t leadingDigits;  // digits the double's own power gets right, or more beyond
    };
    for (const Case& c : {Case{1000, 12}, Case{13435, 11}, Case{13439, 11}, Case{13440, 14}, Case{13444, 14},
                          Case{20000, 14}, Case{50000, 14}}) {
        SCOPED_TRACE(c.zone);
        const int n = c.zone / 5;
        const std::string exact =
            full(CC::multiplication(power13(n), CC::getNewVector(std::to_string(c.zone - 35), "0")));
        const std::string got = full(DBZone::getPrestigeBasePoints(c.zone));
        ASSERT_EQ(got.size(), exact.size() - static_cast<std::size_t>(n));
        EXPECT_EQ(got.substr(0, c.leadingDigits), exact.substr(0, c.leadingDigits));
    }
    // Far zones against references from 80-digit decimal powers: 15 leading
    // digits right whatever the zone (an 80-bit long double kept 12 at zone
    // 10^6, a 64-bit one fewer).
    const struct {
        int zone;
        const char* leading;
    } far[] = {{1000000, "468215909807498"}, {10000000, "506538142558854"}, {INT_MAX, "274796283645856"}};
    for (const auto& c : far)
        EXPECT_EQ(full(DBZone::getPrestigeBasePoints(c.zone)).substr(0, 15), c.leading) << "zone " << c.zone;
    // The far end of the zone counter: a value, and a larger one than before.
    const BigNumber end = DBZone::getPrestigeBasePoints(INT_MAX);
    EXPECT_FALSE(CC::isNumberZero(end));
    EXPECT_TRUE(CC::isSmaller(DBZone::getPrestigeBasePoints(10000000), end));
}

// Every value the formulas take from a power, over every input the game gives
// them: the chunk prices of 0 to 500 levels, the contributions of levels 0 to
// 501, the hit points of zones 1 to 500 and the prestige points of zones 51
// to 13,439 (the powers 1.3^10 to 1.3^2687). The checksum of their texts is
// the one the game has always had; a platform whose C library rounds one
// power differently would not change it.
TEST(ZoneFormula, EveryValueTakenFromAPowerIsPinned) {
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](const BigNumber& v) {
        for (const std::string& part : v) {
            for (unsigned char c : part) {
                hash ^= c;
                hash *= 1099511628211ULL;
            }
            hash ^= ';';
            hash *= 1099511628211ULL;
        }
    };
    for (int k = 1; k <= 501; ++k) mix(HeroData::priceForLevel("1", 0, k));
    for (int level = 0; level <= 501; ++level) mix(HeroData::contributionFactor(level));
    for (int zone = 1; zone <= 500; ++zone) mix(DBZone::getZoneHp(zone, 0, false));
    for (int zone = 51; zone < 13440; zone += 5) mix(DBZone::getPrestigeBasePoints(zone));
    EXPECT_EQ(hash, 1684534300247036376ULL);
    // Spot values, as the command-line tools print them.
    EXPECT_EQ(full(DBZone::getZoneHp(140, 0, false)), "2858288392687591688549015304");
    EXPECT_EQ(full(HeroData::contributionFactor(501)), "49191361459206160");
}

// Adds nothing to the fixture; it gives the tests that need the database a suite name of their
// own.
class ZoneDataTest : public EconomyFixture {};

TEST_F(ZoneDataTest, ThousandZonesCycleOverTheDesigns) {
    DBZone::loadAllData();
    const auto& designs = DBZone::getAllZoneInfo();
    ASSERT_GE(designs.size(), 7u);
    ASSERT_EQ(DBZone::getAllPlayableZones().size(), 1000u);
    const std::size_t d = designs.size();
    // Zone 1 + d is the first to wrap around: (z - 1) % d is 0 again, so it shares the design of
    // zone 1.
    for (int z : {1, 2, 1 + static_cast<int>(d), 500, 999, 1000}) {
        SCOPED_TRACE(z);
        const auto zone = DBZone::getZoneDataInfo(z);
        const DBZone* design = designs[static_cast<std::size_t>(z - 1) % d];
        EXPECT_EQ(zone->zoneId, z);
        EXPECT_EQ(zone->zoneBackground, design->zoneBackground);
        EXPECT_EQ(zone->zoneStage, design->zoneStage);
        // Has to stop the test on failure, because the next line reads index 9.
        ASSERT_EQ(zone->opponentList->size(), 10u);
        EXPECT_NE((*zone->opponentList)[9]->opponentId, 0);
    }
    // Every design has its own pictures.
    for (std::size_t i = 1; i < d; ++i) EXPECT_NE(designs[i]->zoneBackground, designs[0]->zoneBackground);
    // Calling again changes nothing.
    DBZone::loadAllData();
    EXPECT_EQ(DBZone::getAllPlayableZones().size(), 1000u);
}

TEST_F(ZoneDataTest, AfterZoneThousandTheDesignsGoOn) {
    DBZone::loadAllData();
    const std::size_t d = DBZone::getAllZoneInfo().size();
    // These zones lie outside the list of 1000, so the lookup has to build them from the same
    // remainder rule.
    for (int z : {1001, 1002, 5000}) {
        SCOPED_TRACE(z);
        const auto zone = DBZone::getZoneDataInfo(z);
        EXPECT_EQ(zone->zoneId, z);
        EXPECT_EQ(zone->opponentSetId, DBZone::getAllZoneInfo()[static_cast<std::size_t>(z - 1) % d]->opponentSetId);
        EXPECT_EQ(zone->opponentList->size(), 10u);
    }
    // Zones below 1 still give an object that can be read, with id 0 and an empty list.
    EXPECT_EQ(DBZone::getZoneDataInfo(0)->opponentList->size(), 0u);
    EXPECT_EQ(DBZone::getZoneDataInfo(-3)->zoneId, 0);
}

TEST_F(ZoneDataTest, MissingOpponentTakesItsPlaceAsEmpty) {
    // Column opponent3 is index 2 of the list, and 9999 stands for an opponent that the catalogue
    // lacks.
    catalogue("UPDATE opponent_set SET opponent3=9999 WHERE opponent_set_id=1");
    // The catalogue was edited directly, so it is read again before the zones are built from it.
    reloadEconomy();
    DBZone::loadAllData();
    const auto zone = DBZone::getZoneDataInfo(1);
    // The gap is filled and not closed up, so later opponents keep their index and the boss stays
    // at 9.
    ASSERT_EQ(zone->opponentList->size(), 10u);
    EXPECT_EQ((*zone->opponentList)[2]->opponentId, 0);
    EXPECT_EQ((*zone->opponentList)[2]->opponentName, "");
    // Copies share the list.
    EXPECT_EQ(DBZone::getZoneDataInfo(1)->opponentList, zone->opponentList);
}

TEST_F(ZoneDataTest, TreasureMonsterIsPlaced) {
    DBZone::loadAllData();
    int treasure = 0;
    for (const DBZone* zone : DBZone::getAllZoneInfo()) {
        const auto opponents = DBZone::getOpponentList(*zone);
        // The comparison adds 1 for a match and 0 otherwise. The walk covers the designs, which
        // the playable zones repeat.
        for (const auto& opponent : *opponents) treasure += opponent->opponentId == DBOpponent::kTreasureMonsterId;
    }
    EXPECT_GT(treasure, 0);
    EXPECT_GE(DBOpponent::getAllOpponentInfo().size(), 31u);
}

TEST_F(ZoneDataTest, PositionSettings) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->deleteValueForKey(SettingsKeys::CurrentZoneId);
    settings->deleteValueForKey(SettingsKeys::CurrentOpponentIndex);
    EXPECT_EQ(DBZone::getZoneId(), 1);
    // The fallback of -7 would show if the key were absent, so a 1 proves that getZoneId() stored
    // its default.
    EXPECT_EQ(settings->getIntegerForKey(SettingsKeys::CurrentZoneId, -7), 1);
    EXPECT_EQ(DBZone::getOpponentIndex(), 0);
    EXPECT_TRUE(settings->hasKey(SettingsKeys::CurrentOpponentIndex));

    DBZone::updateZoneData(42);
    DBZone::updateOpponentIndex(7);
    EXPECT_EQ(DBZone::getZoneId(), 42);
    EXPECT_EQ(DBZone::getOpponentIndex(), 7);

    // A damaged negative position reads as the start.
    settings->setIntegerForKey(SettingsKeys::CurrentZoneId, -5);
    // Written straight to the settings, so that the getters themselves have to deal with the
    // negative numbers: -5 reads as zone 1 and -2 as index 0.
    settings->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, -2);
    EXPECT_EQ(DBZone::getZoneId(), 1);
    EXPECT_EQ(DBZone::getOpponentIndex(), 0);
}
