// Saves read back against a clock past 2038 or set back, and saves a damaged
// or edited file made hostile: the game starts, plays and writes sound values.
#include <climits>
#include <cstdint>

#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/DBMySKill.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "data/StoredValues.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"

namespace {

constexpr double kPast2038 = 2147483648.0 + 86400;  // a day after the 32-bit signed seconds run out

}  // namespace

// Adds direct access to the player database on top of the game fixture, so a test can damage rows
// behind the game's back and read what was really stored, not only what the loaded objects hold.
class SavedValuesTest : public GameFixture {
protected:
    // Hides the base version, so each unqualified call in these tests includes the extra wait.
    void startBattle() {
        GameFixture::startBattle();
        advance(0.2);  // the mana bar is built 0.1 s after the market
    }

    // A failed ASSERT_EQ returns from this helper only; the calling test is marked failed but runs
    // on.
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(game()->getPlayerDatabase(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Gives the first column of the first row, or -1 when the statement does not prepare or yields
    // no row, so a failed query also fails the "not negative" checks below.
    int64_t queryInt64(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        int64_t value = -1;
        if (sqlite3_prepare_v2(game()->getPlayerDatabase(), sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    }
    // The pointer belongs to the skill's mySkill. The tests fetch it again after a relaunch
    // instead of keeping it.
    DBMySKill* firstSkill() const {
        return game()->skillList.empty() ? nullptr : game()->skillList.front()->mySkill.get();
    }
};

// ---------------------------------------------------------------- time

TEST_F(SavedValuesTest, StampsPast2038SurviveARelaunch) {
    // The fixture's first run has already stamped the save at kStartTime, so this relaunch opens
    // an ordinary save at the later time.
    engine::Clock::getInstance()->useVirtualTime(kPast2038);
    relaunch();
    startBattle();
    const int64_t start = GameApp::getTime();
    // Guards the premise: with a start that still fits 32 bits, the checks below would prove
    // nothing.
    ASSERT_GT(start, int64_t(INT_MAX));

    battle()->setMagnet();
    ASSERT_NE(firstSkill(), nullptr);
    firstSkill()->timeStamp = firstSkill()->cooldownTimeStamp = start;
    firstSkill()->updateDatabase();
    ClickerMarket::getManaAmount();  // the market is up: "ManaTime" written
    Resources::sharedManager()->getResourceInfo(resource::kMana)->amount = "10";
    Resources::sharedManager()->getResourceInfo(resource::kMana)->updateDatabase();
    advance(0.5);

    wall(100);  // closed for 100 s
    relaunch();
    startBattle();
    const int64_t now = GameApp::getTime();
    // The magnet lasts 900 s and the game was closed for 100 s, which leaves 800.
    EXPECT_NEAR(battle()->boosts().magnet().time(), 800, 1);
    EXPECT_EQ(settings()->getInteger64ForKey("Magnet", 0), start);
    EXPECT_EQ(settings()->getInteger64ForKey("LastTimePlay", 0), now);
    EXPECT_EQ(settings()->getInteger64ForKey("ManaTime", 0), now);
    // The 10 stored above plus 3 refilled. ManaTime has moved up to now, so the same 100 s are not
    // paid out again at the next launch.
    EXPECT_EQ(ClickerMarket::getManaAmount(), 13) << "100 s give three whole periods";
    EXPECT_EQ(firstSkill()->timeStamp, start);
    EXPECT_EQ(queryInt64("select time_stamp from my_skill order by my_skill_id limit 1"), start);
    EXPECT_EQ(queryInt64("select visitat from users"), int64_t(kStartTime)) << "the first run's stamp stays";
}

TEST_F(SavedValuesTest, StampsAheadOfAClockSetBackCountFromNowOnce) {
    startBattle();
    const int64_t now = GameApp::getTime();
    // Stamps a day ahead of an unmoved clock look the same to the game as a clock set back by a
    // day.
    for (const char* key : {"Magnet", "AutoTapper", "CoinsDoubleFor5Min", "ManaTime"})
        settings()->setInteger64ForKey(key, now + 86400);
    ASSERT_NE(firstSkill(), nullptr);
    firstSkill()->timeStamp = firstSkill()->cooldownTimeStamp = now + 86400;
    firstSkill()->updateDatabase();
    const int mana = ClickerMarket::getManaAmount();

    relaunch();
    startBattle();
    // No boost lasts longer than itself; nothing refills for time not proven.
    EXPECT_NEAR(battle()->boosts().magnet().time(), 900, 1);
    // Five minutes in full. Counted from the stored stamp it would be 86400 + 300 = 86700 s.
    EXPECT_NEAR(battle()->boosts().doubleCoins().time(), 300, 1);
    EXPECT_LE(battle()->boosts().autoTapper().time(), 30);
    EXPECT_EQ(ClickerMarket::getManaAmount(), mana);
    // Exact equality needs the relaunch and startBattle() to stay within the same second of game
    // time; a longer wait in startBattle() would break it.
    EXPECT_EQ(firstSkill()->timeStamp, now);
    EXPECT_EQ(firstSkill()->cooldownTimeStamp, now);
    for (const char* key : {"Magnet", "CoinsDoubleFor5Min", "ManaTime"})
        EXPECT_EQ(settings()->getInteger64ForKey(key, 0), now) << key << " is written back as now";

    // The boost runs out from there instead of starting over at each launch.
    wall(1000);
    // 1000 s outlasts both boosts (900 and 300) but not the day the stamps were ahead. Had they
    // not been written back, they would still lie in the future and the boosts would start in full
    // again.
    relaunch();
    startBattle();
    EXPECT_FALSE(battle()->isMagnetRunning());
    EXPECT_FALSE(battle()->boosts().doubleCoins().isRunning());
}

// ---------------------------------------------------------------- hostile saves

TEST_F(SavedValuesTest, HostileSavesStartPlayAndStoreSoundValues) {
    // Zone and index are 64-bit so that a case can store values an int cannot hold.
    struct Case {
        const char* what;
        int64_t zone, index;
        const char* sql;  // more damage in the player database
        int expectedZone;
    };
    // The numbers tell limiting from cutting to 32 bits: 2^40 would become 0, 4294967301 (2^32 +
    // 5) would become 5, and 9223372036854775807 would become -1. The hero level 2147483600 is 47
    // below INT_MAX, so buying 100 more levels on it would overflow.
    const Case cases[] = {
        {"zone 2^31 - 1", INT_MAX, 0, "", stored::kMaxZoneId},
        {"zone 2^31 - 2", INT_MAX - 1, 0, "", stored::kMaxZoneId},
        {"zone past 32 bits", int64_t(1) << 40, 0, "", stored::kMaxZoneId},
        {"negative zone", -5, 0, "", 1},
        {"lowest zone", INT_MIN, 0, "", 1},
        {"huge opponent index", 3, INT_MAX, "", 3},
        {"negative opponent index", 3, -9, "", 3},
        {"huge levels and counts", 2, 0,
         "update my_hero set my_hero_level = 2147483600; update my_skill set my_level = 9223372036854775807;"
         "update my_artifact set my_artifact_level = 4294967301",
         2},
    };
    // The cases share one save: each lays its damage over what the case before left, which is why
    // zone, index and counts are set anew every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBattle();
        exec(c.sql);
        settings()->setInteger64ForKey("currentZoneId", c.zone);
        settings()->setInteger64ForKey("currentOpponentIndex", c.index);
        // At INT_MAX a single further step would wrap to a negative number.
        settings()->setIntegerForKey("artifact_slot_number", INT_MAX);
        settings()->setIntegerForKey("TotalHeroList", INT_MAX);
        relaunch();
        startBattle();
        EXPECT_EQ(battle()->getZoneId(), c.expectedZone);
        // The corrected zone must also reach the settings, or the next launch would read the
        // damaged one again.
        EXPECT_EQ(settings()->getInteger64ForKey("currentZoneId", 0), c.expectedZone);

        // Play: a kill with overwhelming damage, and every count moves by one.
        Resources::sharedManager()->addResource(resource::kTapDamage, ClickerCalculation::getNewVector("1", "999999"));
        for (int tap = 0; tap < 3; ++tap) {
            gamefixture::tapAt(engine::Vec2(360, 640));
            advance(1.0);
        }
        // Pays for the hero levels bought below.
        Resources::sharedManager()->addResource(resource::kCoins, ClickerCalculation::getNewVector("1", "999999"));
        ArtifactData::updateArtifactSlotNumber();
        for (ArtifactData* artifact : game()->artifactList) artifact->updateLevel();
        HeroList::buyHeroLevels(0, 100);

        // The kills may have moved the battle on, so from here only the range is checked, not
        // expectedZone.
        const int64_t zone = settings()->getInteger64ForKey("currentZoneId", 0);
        EXPECT_GE(zone, 1);
        EXPECT_LE(zone, stored::kMaxZoneId);
        const int64_t index = settings()->getInteger64ForKey("currentOpponentIndex", 0);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 10);
        // The slot count was raised from INT_MAX above; a wrapped sum would be negative here.
        EXPECT_GT(settings()->getInteger64ForKey("artifact_slot_number", 0), 0);
        // Nothing wrapped round to a negative value on its way back.
        for (const char* sql : {"select min(my_hero_level) from my_hero", "select min(my_level) from my_skill",
                                "select min(my_artifact_level) from my_artifact"})
            EXPECT_GE(queryInt64(sql), 0) << sql;
        // The queries set the lower bound on the stored rows; these loops set the upper bound on
        // the loaded objects, after the purchases.
        for (HeroData* hero : game()->heroList) EXPECT_LE(hero->myHero->myHeroLevel, stored::kMaxLevel);
        for (SkillData* skill : game()->skillList) EXPECT_LE(skill->mySkill->myLevel, stored::kMaxLevel);
        for (ArtifactData* artifact : game()->artifactList)
            EXPECT_LE(artifact->myArtifact->myArtifactLevel, stored::kMaxLevel);
    }
}
