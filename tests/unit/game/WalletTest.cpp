/*
 * Checks how resource amounts move between the wallet and the player database, what the wallet's
 * two signals report, and how the damage values follow from the stored rows. The tests change
 * amounts through the wallet or directly in the database, recalculate or reload where needed, and
 * compare the value in memory with the row that stored() reads. Listeners live only within one
 * test. The long prestige test depends on the order of its reset steps, and the last test loads
 * all data again to show that loading adds nothing.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "data/ResourceIds.h"
#include "panels/AlertView.h"

class WalletTest : public EconomyFixture {
protected:
    // Reads the row and not the wallet's own copy, so it shows what was really written. Amount and
    // exponent are joined by an e: 5 with exponent 0 comes back as 5e0.
    std::string stored(int id) const {
        return playerText("SELECT amount || 'e' || amount_exp FROM resources WHERE resourceid=" + std::to_string(id));
    }
};

TEST_F(WalletTest, FreshGame) {
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kCoins)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kBucks)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kPrestige)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kTapDamage)), "1");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kDps)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kMana)), "150");
    // An unknown id gives a value with no parts at all, which is different from the text 0 of an
    // empty balance.
    EXPECT_TRUE(wallet()->amountOfResource(999).empty());
}

TEST_F(WalletTest, AddThenOverspendLeavesTheAmount) {
    std::vector<std::string> changes;
    const engine::SignalKey key = wallet()->resourceChanged.connect(
        [&](int id, const BigNumber& amount) { changes.push_back(std::to_string(id) + ":" + full(amount)); });
    wallet()->addResource(resource::kCoins, num("5"));
    EXPECT_EQ(stored(resource::kCoins), "5e0");
    // BigNumber subtraction returns the size of the difference, so 5 minus 6 would come out as 1.
    // The wallet has to refuse before it calculates, and the row must still read 5e0.
    wallet()->subResource(resource::kCoins, num("6"));
    EXPECT_EQ(stored(resource::kCoins), "5e0");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    wallet()->subResource(resource::kCoins, num("2"));
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kCoins)), "3");
    // Every add and subtract is heard, a refused one too, with the amount it left.
    EXPECT_EQ(changes, (std::vector<std::string>{"1:5", "1:5", "1:3"}));
    // The listener holds a reference to a local vector, so it must be gone before the test
    // returns.
    wallet()->resourceChanged.disconnect(key);
}

TEST_F(WalletTest, RefusedPurchaseIsAnnouncedOnlyWhenAsked) {
    std::vector<std::string> refusals;
    const engine::SignalKey key = wallet()->purchaseRefused.connect(
        [&](int id, const BigNumber& price) { refusals.push_back(std::to_string(id) + ":" + full(price)); });
    wallet()->addResource(resource::kBucks, num("9"));
    // The signal carries the price that was asked, 10, and not the 9 that is there.
    EXPECT_FALSE(wallet()->checkResourceAvailable(resource::kBucks, num("10"), true));
    EXPECT_EQ(refusals, (std::vector<std::string>{"2:10"}));

    // The same shortfall with the flag off still returns false, but the list stays at one entry,
    // as the size check below confirms.
    EXPECT_FALSE(wallet()->checkResourceAvailable(resource::kBucks, num("10"), false));
    wallet()->addResource(resource::kBucks, num("1"));
    // A balance equal to the price is enough: 9 + 1 against 10.
    EXPECT_TRUE(wallet()->checkResourceAvailable(resource::kBucks, num("10"), true));
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_TRUE(AlertView::visibleAlerts().empty()) << "the wallet itself shows nothing";
    wallet()->purchaseRefused.disconnect(key);
}

// The lifetime points are divided by ten and the quotient multiplies each base: 220 / 10 = 22, so
// 1 x 22 = 22 and 30 x 22 = 660.
TEST_F(WalletTest, LifetimePrestigeScalesBothValues) {
    wallet()->addResource(resource::kDps, num("30"));
    wallet()->addResource(resource::kLifetimePrestige, num("220"));
    wallet()->setTapDamageValue();
    wallet()->setDpsValue(false);
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "22");
    EXPECT_EQ(full(wallet()->getDpsValue()), "660");
}

TEST_F(WalletTest, FewLifetimePointsDoNotWipeOutDamage) {
    // A tenth of 5 points is 0: the base values stay as they are.
    wallet()->addResource(resource::kLifetimePrestige, num("5"));
    // Multiplying by that 0 would turn the base of 1 into 0 as well.
    wallet()->setTapDamageValue();
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "1");
}

TEST_F(WalletTest, PercentageRaisesTheRow) {
    wallet()->addResource(resource::kDps, num("200"));
    // Half of 200 is added to the row itself, so 300 becomes the stored base. The getter follows
    // without a separate setter call.
    wallet()->addResourcePercentage(resource::kDps, "50");
    EXPECT_EQ(full(wallet()->getDpsValue()), "300");
    EXPECT_EQ(stored(resource::kDps), "300e0");
    wallet()->addResourcePercentage(resource::kDps, "x5");  // a damaged percentage adds nothing
    EXPECT_EQ(full(wallet()->getDpsValue()), "300");
}

TEST_F(WalletTest, DamagedAmountsReadAsTheDefault) {
    // Three kinds of damage: letters after digits, an empty amount with a letter as exponent, and
    // NULL. Each reads as the amount a fresh game starts with: 0, 1 and 150.
    player("UPDATE resources SET amount='12abc' WHERE resourceid=1");
    player("UPDATE resources SET amount='', amount_exp='x' WHERE resourceid=102");
    player("UPDATE resources SET amount=NULL WHERE resourceid=106");
    // The rows were changed past the wallet, so it has to read them again.
    wallet()->loadData();
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kCoins)), "0");
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "1");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kMana)), "150");
    // The next change writes a sound row.
    wallet()->addResource(resource::kCoins, num("7"));
    EXPECT_EQ(stored(resource::kCoins), "7e0");
}

TEST_F(WalletTest, RunningSkill4002ReplacesTheTapDamage) {
    SkillData* rage = nullptr;
    for (SkillData* s : game()->skillList)
        if (s->mySkill->skillId == 4002) rage = s;
    ASSERT_NE(rage, nullptr);
    wallet()->addResource(resource::kTapDamage, num("9"));  // base 10
    // The factor is read from the skill's level 1 row, so the expected value follows the catalogue
    // data.
    const int level1 = std::stoi(rage->getLevelRow(1)->effectValue);
    rage->mySkill->isActive = rage->mySkill->isEnable = 1;
    // The two flags stay set for the second half, so the drop back to 10 comes from the time stamp
    // alone.
    rage->mySkill->timeStamp = 100;
    wallet()->setTapDamageValue();
    EXPECT_EQ(full(wallet()->getTapDamageValue()), std::to_string(10 * level1));
    rage->mySkill->timeStamp = 0;
    wallet()->setTapDamageValue();
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "10");
}

TEST_F(WalletTest, PrestigeResetEndToEnd) {
    // A player at zone 51 with coins, bucks, earlier prestige, heroes and a skill.
    wallet()->addResource(resource::kCoins, num("500"));
    wallet()->addResource(resource::kBucks, num("30"));
    wallet()->addResource(resource::kPrestige, num("220"));
    wallet()->addResource(resource::kLifetimePrestige, num("220"));
    HeroData* squire = game()->heroList[1];
    squire->myHero->myHeroLevel = 12;
    squire->myHero->myHeroDps = "40";
    squire->setUpgradeInfo(squire->hero->upgrades->front());
    // Matches the hero's 40, so that the reset has a non-zero row to bring back to 0.
    wallet()->addResource(resource::kDps, num("40"));
    game()->skillList[0]->mySkill->isEnable = 1;
    game()->skillList[0]->mySkill->myLevel = 13;
    game()->skillList[0]->mySkill->updateDatabase();
    // An artifact whose bonus nothing reads (313), so the figures below stay plain.
    int quietArtifact = 0;
    // rfind at position 0 tests for a prefix. The size check protects the access to entry 1, and
    // with several matches the last one is kept.
    for (const DBArtifact* a : DBArtifact::getAllArtifactInfo())
        if (a->levels->size() > 1 && (*a->levels)[1].effects.rfind("313,", 0) == 0) quietArtifact = a->artifactId;
    ASSERT_NE(quietArtifact, 0);
    ArtifactData::createArtifactInDatabase(quietArtifact);
    DBZone::updateZoneData(51);

    // The reset, in the order the prestige panel runs it.
    const BigNumber points = DBZone::getPrestigePoints(DBZone::getZoneId());
    HeroData::heroDataReset();
    SkillData::skillDataReset();
    wallet()->resetResources();
    wallet()->setDpsValue(true);
    wallet()->setTapDamageValue();
    // The points were taken while the zone was still 51, where they are 220. After this line the
    // position no longer tells what the player earned.
    DBZone::updateZoneData(1);
    DBZone::updateOpponentIndex(0);
    // Comes after resetResources() and adds to the 220 which that call keeps: 220 + 220 = 440.
    wallet()->addResource(resource::kPrestige, points);
    wallet()->addResource(resource::kLifetimePrestige, points);
    AchievementData::checkGoalCompletion(AchievementData::kPrestiges, "0", "1");

    // Seen after a restart, from the database alone.
    relaunch();
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kCoins)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kBucks)), "0");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kMana)), "150");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kPrestige)), "440");
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kLifetimePrestige)), "440");
    // The row keeps the base of 1. The scaled 44 checked below is worked out again after the
    // restart.
    EXPECT_EQ(stored(resource::kTapDamage), "1e0");
    EXPECT_EQ(stored(resource::kDps), "0e0");
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "44");  // base 1 x 440 / 10
    for (const HeroData* hero : game()->heroList) {
        EXPECT_EQ(hero->myHero->myHeroLevel, 0);
        EXPECT_EQ(hero->myHero->upgradeList, "0");
    }
    for (const SkillData* skill : game()->skillList) {
        // A reset skill reads as level 1, while a reset hero stands at 0.
        EXPECT_EQ(skill->getMySkillLevel(), 1);
        EXPECT_EQ(skill->mySkill->isEnable, 0);
    }
    EXPECT_EQ(game()->artifactList.size(), 1u);
    EXPECT_EQ(DBZone::getZoneId(), 1);
    EXPECT_EQ(AchievementData::getCurrentStepValue(AchievementData::kPrestiges, "0"), "1");
}

TEST_F(WalletTest, SecondDataLoadEqualsOne) {
    wallet()->addResource(resource::kCoins, num("77"));
    // Counts table rows beside the lists in memory, so duplicates would show in either place. Each
    // call queries afresh.
    const auto counts = [&] {
        return std::vector<int>{
            queryInt("SELECT count(*) FROM my_hero"),    queryInt("SELECT count(*) FROM my_skill"),
            queryInt("SELECT count(*) FROM my_achieve"), static_cast<int>(game()->heroList.size()),
            static_cast<int>(game()->skillList.size()),  static_cast<int>(game()->achievementList.size())};
    };
    const std::vector<int> before = counts();
    game()->loadAllData();
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(full(wallet()->amountOfResource(resource::kCoins)), "77");
    // Keeps the comparison meaningful: with empty tables, 0 equal to 0 would pass as well.
    EXPECT_GE(before[0], 30);
}
