/*
 * Checks how progress towards achievements is counted, stored and restored. A test replaces the
 * catalogue by SQL, reloads the economy so the in-memory list is rebuilt, reports progress through
 * checkGoalCompletion and reads the saved row back. The status holds one field per target, joined
 * by semicolons: 0 is open, 1 reached and 2 collected. Some kinds add up the reported amounts,
 * while others compare the reported level itself.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "data/ResourceIds.h"

class AchievementDataTest : public EconomyFixture {
protected:
    // A tap achievement 100;1000, a coin achievement 10;20 and two hero-level ones.
    void useSmallCatalogue() {
        // Coins is inserted before Taps on purpose, so that the list order has to come from
        // achieve_order and not from the order of insertion.
        catalogue(
            "DELETE FROM achievement_info;"
            "INSERT INTO achievement_info (achieve_id,achieve_title,achieve_type,achieve_key,achieve_steps,"
            "achieve_rewards,achieve_order) VALUES"
            " (2,'Coins',1,'0','10;20','5;10',2),(1,'Taps',5,'0','100;1e3','5',1),"
            " (3,'Hero3',2,'3','5;10','5;10',3),(4,'Hero4',2,'4','5','5',4);");
        // Old progress rows are removed before the reload, which then creates fresh ones for the
        // new catalogue.
        player("DELETE FROM my_achieve");
        reloadEconomy();
    }
    // Searches the current list on each call, so it stays usable after a reload. It gives null for
    // an unknown id, and the tests dereference the result directly, so they pass only ids from the
    // small catalogue.
    AchievementData* find(int id) {
        for (AchievementData* a : game()->achievementList)
            if (a->myAchieve->achieveId == id) return a;
        return nullptr;
    }
    // Reads the database and not the object in memory, which proves that the change was saved.
    std::string status(int id) {
        return playerText("SELECT achieve_status FROM my_achieve WHERE achieveid=" + std::to_string(id));
    }
};

TEST_F(AchievementDataTest, ShippedCatalogueHasEveryKind) {
    std::set<int> kinds;
    for (const DBAchievementInfo* info : DBAchievementInfo::getAllAchievementInfo()) {
        const auto steps = textParse::split(info->achieveSteps, ";");
        EXPECT_GE(steps.size(), 3u);
        EXPECT_LE(steps.size(), 5u);
        kinds.insert(info->achieveType);
    }
    // Comparing whole sets catches a kind that is absent as well as one outside 1 to 10.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(game()->achievementList.size(), DBAchievementInfo::getAllAchievementInfo().size());
}

TEST_F(AchievementDataTest, FreshInstallInCatalogueOrder) {
    useSmallCatalogue();
    ASSERT_EQ(game()->achievementList.size(), 4u);
    EXPECT_EQ(game()->achievementList[0]->myAchieve->achieveId, 1);
    EXPECT_EQ(game()->achievementList[1]->myAchieve->achieveId, 2);
    EXPECT_EQ(status(1), "0;0");
    EXPECT_EQ(find(1)->rewards, (std::vector<std::string>{"5", "5"}));  // a short list repeats its last
    EXPECT_EQ(find(1)->firstOpenStep, 0);
    EXPECT_FALSE(AchievementData::isAchievementBucksOk());
}

TEST_F(AchievementDataTest, CountedKindReachesItsSteps) {
    useSmallCatalogue();
    // Ninety-nine taps stay one short of the first target; the next call reaches 100 exactly,
    // which counts as reached.
    for (int tap = 0; tap < 99; ++tap) AchievementData::checkGoalCompletion(5, "0", "1");
    EXPECT_EQ(status(1), "0;0");
    AchievementData::checkGoalCompletion(5, "0", "1");
    EXPECT_EQ(status(1), "1;0");
    EXPECT_TRUE(AchievementData::isAchievementBucksOk());
    EXPECT_EQ(find(1)->firstOpenStep, 1);
    // Kind 5 adds the amount: 100 + 950 = 1050, which passes the second target, written as 1e3 in
    // the catalogue.
    AchievementData::checkGoalCompletion(5, "0", "950");
    EXPECT_EQ(status(1), "1;1");
    EXPECT_EQ(AchievementData::getCurrentStepValue(5, "0"), "1050");
    // A collected step stays collected while the counter grows.
    find(1)->myAchieve->achieveStatus = "2;1";
    AchievementData::checkGoalCompletion(5, "0", "1");
    EXPECT_EQ(status(1), "2;1");
    EXPECT_EQ(playerText("SELECT achieve_current_step FROM my_achieve WHERE achieveid=1"), "1051");
}

TEST_F(AchievementDataTest, LevelKindsNeverGoBack) {
    useSmallCatalogue();
    AchievementData::checkGoalCompletion(1, "0", "15");
    EXPECT_EQ(status(2), "1;0");
    // Kind 1 takes the value as a level. 15 opened the first step (10), and a later 3 neither
    // takes it back nor adds to it.
    AchievementData::checkGoalCompletion(1, "0", "3");  // coins spent
    EXPECT_EQ(status(2), "1;0");
    AchievementData::checkGoalCompletion(1, "0", "2e1");
    EXPECT_EQ(status(2), "1;1");
    // Kind 2 only moves the achievement of that hero.
    AchievementData::checkGoalCompletion(2, "3", "7");
    EXPECT_EQ(status(3), "1;0");
    EXPECT_EQ(status(4), "0");
    // Damaged values never count as reached.
    AchievementData::checkGoalCompletion(2, "4", "lots");
    EXPECT_EQ(status(4), "0");
}

TEST_F(AchievementDataTest, StoredStatusIsNormalisedAtStart) {
    useSmallCatalogue();
    // A status shorter than the targets, one longer, and one damaged.
    player("UPDATE my_achieve SET achieve_status='2' WHERE achieveid=1");
    player("UPDATE my_achieve SET achieve_status='1;1;2' WHERE achieveid=2");
    player("UPDATE my_achieve SET achieve_status='x;2' WHERE achieveid=3");
    // The reload fits each status to its targets: '2' is padded to two fields, '1;1;2' loses its
    // third, and the unreadable 'x' becomes 0 while the 2 behind it keeps its place.
    reloadEconomy();
    EXPECT_EQ(find(1)->myAchieve->achieveStatus, "2;0");
    EXPECT_EQ(find(2)->myAchieve->achieveStatus, "1;1");
    EXPECT_EQ(find(3)->myAchieve->achieveStatus, "0;2");
    EXPECT_EQ(find(1)->statuses.size(), 2u);
    // A catalogue update that adds a step extends the status with an open step.
    catalogue("UPDATE achievement_info SET achieve_steps='10;20;30' WHERE achieve_id=2");
    player("UPDATE my_achieve SET achieve_status='2;1' WHERE achieveid=2");
    reloadEconomy();
    EXPECT_EQ(find(2)->myAchieve->achieveStatus, "2;1;0");
    // An unnormalised short list still evaluates every target.
    find(1)->myAchieve->achieveStatus = "2";
    find(1)->updateAchieveStatus();
    AchievementData::checkGoalCompletion(5, "0", "5000");
    EXPECT_EQ(status(1), "2;1");
}

TEST_F(AchievementDataTest, CurrentStepValues) {
    useSmallCatalogue();
    wallet()->addResource(resource::kCoins, num("1234"));
    EXPECT_EQ(AchievementData::getCurrentStepValue(1, "0"), "1234");
    EXPECT_EQ(AchievementData::getCurrentStepValue(2, "1001"), "1");  // the tapping hero starts at level 1
    EXPECT_EQ(AchievementData::getCurrentStepValue(2, "424242"), "0");
    DBZone::updateZoneData(12);
    // Kind 4 reports one less than the stored zone, so zone 12 gives 11.
    EXPECT_EQ(AchievementData::getCurrentStepValue(4, "0"), "11");
    EXPECT_EQ(AchievementData::getCurrentStepValue(7, "0"), "0");
    // An unknown kind gives 0 instead of failing, just as an unknown hero does above.
    EXPECT_EQ(AchievementData::getCurrentStepValue(42, "0"), "0");
}
