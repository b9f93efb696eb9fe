// The fight's node-free rules: the critical-hit counter, hit damage with the
// situational bonuses, the kill reward, boss time, idle level and zone flow.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "battle/Fight.h"
#include "data/ResourceIds.h"

// The test is one running story: countTap, tickCriticalWindow and reset all change the same Fight,
// so the checks only hold in this order.
TEST(Fight, CriticalCounterStepsInsideItsWindowAndRestartsOutsideIt) {
    Fight fight;
    EXPECT_TRUE(fight.countTap()) << "the first tap opens the window";
    EXPECT_EQ(fight.tapCounter(), 0);
    EXPECT_EQ(fight.criticalWindow(), Fight::kCriticalWindowSeconds);
    // The opening tap counts as 0, so it takes kCriticalTaps further taps to reach the critical
    // one. A false result means the tap fell into a window that was already open.
    for (int tap = 1; tap <= Fight::kCriticalTaps; ++tap) {
        EXPECT_FALSE(fight.countTap());
        EXPECT_EQ(fight.tapCounter(), tap);
    }
    EXPECT_TRUE(fight.isCriticalTap());
    fight.countTap();
    EXPECT_EQ(fight.tapCounter(), 0) << "after the critical tap the count starts again";
    EXPECT_FALSE(fight.isCriticalTap());

    // No second has been ticked so far, so the window is still full. With five seconds, four ticks
    // return false and the fifth returns true.
    for (int second = 1; second < Fight::kCriticalWindowSeconds; ++second) EXPECT_FALSE(fight.tickCriticalWindow());
    EXPECT_TRUE(fight.tickCriticalWindow()) << "closed after five seconds";
    EXPECT_TRUE(fight.tickCriticalWindow()) << "and stays closed";
    EXPECT_EQ(fight.criticalWindow(), 0);
    EXPECT_TRUE(fight.countTap()) << "a tap after the window closed opens it again";
    EXPECT_EQ(fight.tapCounter(), 0);
    // This tap moves the counter on inside the open window, so that reset has a running count to
    // clear.
    fight.countTap();
    fight.reset();
    EXPECT_TRUE(fight.countTap()) << "a reset closes the window";
}

TEST(Fight, ZoneFlowAfterAKill) {
    using Next = Fight::Next;
    // The index is that of the opponent who comes next. With 10 opponents, index 8 is still an
    // ordinary one, 9 is the boss and 10 is past the end, which leads to the next zone. Without
    // boss mode, index 9 farms again instead.
    const struct {
        int index, count;
        bool bossMode;
        Next next;
    } cases[] = {
        {1, 10, true, Next::Opponent},   {8, 10, true, Next::Opponent}, {9, 10, true, Next::Boss},
        {9, 10, false, Next::FarmAgain}, {10, 10, true, Next::Zone},    {1, 2, true, Next::Boss},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fight::afterKill(c.index, c.count, c.bossMode), c.next) << c.index << "/" << c.count << c.bossMode;
    EXPECT_TRUE(Fight::isBossOpponent(9, 10));
    EXPECT_FALSE(Fight::isBossOpponent(8, 10));
    EXPECT_FALSE(Fight::isBossOpponent(0, 0)) << "a zone without opponents has no boss";
}

TEST(Fight, DamageNeverTakesHitPointsBelowZeroAndIdleLevelsFollowDps) {
    using CC = ClickerCalculation;
    // The rows cover a remainder, an exact kill, an overkill and texts with exponents: 5 minus 1e6
    // stops at 0, and 15e3 minus 1e3 leaves 14000.
    const struct {
        const char *hitPoints, *damage, *left;
        bool killed;
    } hits[] = {
        {"100", "30", "70", false},
        {"100", "100", "0", true},
        {"5", "1e6", "0", true},
        {"15e3", "1e3", "14000", false},
    };
    for (const auto& h : hits) {
        BigNumber hp = CC::getValueForText(h.hitPoints);
        // takeDamage changes hp in place and returns whether it reached zero, so the text check
        // below must follow this call.
        EXPECT_EQ(Fight::takeDamage(hp, CC::getValueForText(h.damage)), h.killed) << h.hitPoints << "-" << h.damage;
        EXPECT_EQ(CC::getStringValueForData(hp), h.left) << h.hitPoints << "-" << h.damage;
    }

    // The level rises at 1e3, 1e6 and 1e9 and then stays at 4, even for 5e40. The rows 999 and
    // 1000 sit on both sides of the first step.
    const struct {
        const char* dps;
        int level;
    } levels[] = {{"0", 1}, {"999", 1}, {"1000", 2}, {"999999", 2}, {"1e6", 3}, {"1e9", 4}, {"5e40", 4}};
    for (const auto& l : levels) EXPECT_EQ(Fight::idleLevel(CC::getValueForText(l.dps)), l.level) << l.dps;
}

class FightEconomyTest : public EconomyFixture {
protected:
    // One owned artifact: critical tap +10 %, boss tap +20 %, auto-tapper tap
    // +30 %, critical DPS +40 %, boss time +15 s, gold +50 %.
    void ownBonusArtifact() {
        catalogue(
            "DELETE FROM artifact; DELETE FROM artifact_single;"
            "INSERT INTO artifact (artifact_id,artifact_name,artifact_order) VALUES (91,'Bonus',1);"
            "INSERT INTO artifact_single (artifact_single_id,artifact_id,level,price,effects) VALUES"
            " (1,91,0,'1,10','301,0'),(2,91,1,'1,20','302,10;303,20;320,30;324,40;319,15;311,50');");
        // The reload has to come between the catalogue change and the creation of the artifact, so
        // that artifact 91 is known when it is created.
        reloadEconomy();
        ArtifactData::createArtifactInDatabase(91);
    }
};

TEST_F(FightEconomyTest, SituationalBonusesAddToTheWalletsDamage) {
    ownBonusArtifact();
    // The artifact shares are taken of the wallet's own values.
    wallet()->addResource(resource::kTapDamage, num("99"));
    // The damage values are rounded up to 100 and 1000 so that each percentage can be read
    // straight from the result.
    wallet()->addResource(resource::kDps, num("1000"));
    const BigNumber tap = wallet()->getTapDamageValue(), dps = wallet()->getDpsValue();
    ASSERT_EQ(full(tap), "100");
    ASSERT_EQ(full(dps), "1000");
    // Shares are added together, not multiplied: all three tap bonuses give 100 + 10 + 20 + 30 =
    // 160, where compounding would give 171.6. DPS reacts to the critical flag alone.
    const struct {
        bool critical, boss, autoTapper;
        const char *tapDamage, *dpsDamage;
    } cases[] = {
        {false, false, false, "100", "1000"}, {true, false, false, "110", "1400"}, {false, true, false, "120", "1000"},
        {false, false, true, "130", "1000"},  {true, true, true, "160", "1400"},
    };
    for (const auto& c : cases) {
        Fight::Situation now;
        now.critical = c.critical;
        now.bossOpponent = c.boss;
        now.autoTapperRunning = c.autoTapper;
        SCOPED_TRACE(testing::Message() << c.critical << c.boss << c.autoTapper);
        EXPECT_EQ(full(Fight::tapDamage(tap, now)), c.tapDamage);
        EXPECT_EQ(full(Fight::dpsDamage(dps, now)), c.dpsDamage);
    }
    // The 15 seconds of the artifact come on top of the plain 30.
    EXPECT_EQ(Fight::bossTime(), 45);
}

TEST_F(FightEconomyTest, KillRewardTakesTheGoldShareAndDoublesPerCoinBoost) {
    Fight::Kill kill;
    kill.zoneId = 3;
    kill.opponentIndex = 4;
    kill.opponentCount = 10;
    const BigNumber base = DBZone::getZoneReward(3, 4, false);
    // A base of zero would make every comparison below pass, since zero stays zero under any
    // factor.
    ASSERT_FALSE(CC::isNumberZero(base));
    EXPECT_EQ(full(Fight::reward(kill)), full(base)) << "nothing owned, nothing running";
    EXPECT_EQ(Fight::bossTime(), 30);

    ownBonusArtifact();
    // The expected value is built with the game's own arithmetic, multiplying before dividing, so
    // both sides are cut to the same digits.
    const BigNumber withGold = CC::addition(base, CC::division(CC::multiplication(base, CC::getNewVector("50")), 100));
    EXPECT_EQ(full(Fight::reward(kill)), full(withGold));
    kill.magnetRunning = true;
    EXPECT_EQ(full(Fight::reward(kill)), full(CC::multiplication(withGold, CC::getNewVector("2"))));
    // The magnet flag is still set from the step before, so the two boosts multiply: 2 x 2 = 4
    // times the reward, not 3.
    kill.doubleCoinsRunning = true;
    EXPECT_EQ(full(Fight::reward(kill)), full(CC::multiplication(withGold, CC::getNewVector("4"))));
}
