// The zone battle on the headless game: taps, critical hits, rewards, the
// boss countdown and its outcomes, the stored position across kills, the
// timed boosts, the stage display and the HUD's sound toggle.
#include <functional>
#include <set>

#include "GameFixture.h"
#include "battle/CollectResource.h"
#include "battle/SpineObject.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBArtifact.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

// Amounts are built from text and compared as text, so a failed check prints both amounts in
// readable form.
BigNumber num(const std::string& text) { return CC::getValueForText(text); }
std::string text(const BigNumber& v) { return CC::getTextForValue(v); }

}  // namespace

// Each test sets up wallet and settings, starts the battle, then drives it by taps and by
// simulated time. What is put into the wallet or the settings before restartAt survives the
// relaunch, so a test can prepare damage, boosts and position first and find them all in the new
// battle. Pointers and references taken from the old battle must not be used after a restart.
class BattleTest : public GameFixture {
protected:
    // Moves the stored position, then starts again as after a kill.
    void restartAt(int zoneId, int opponentIndex) {
        // Both values must be stored before the relaunch, because the battle takes its position
        // from the settings when it starts.
        DBZone::updateZoneData(zoneId);
        DBZone::updateOpponentIndex(opponentIndex);
        relaunch();
        startBattle();
    }

    // A finger on the middle of the battle, as the player taps.
    void touchBattle() { gamefixture::tapAt(engine::Vec2(360, 640)); }

    // One tap whose attack animation runs to its end (the hit lands then).
    void tapAndLand() {
        // Waits first because a touch during an attack is ignored and would leave nothing to land.
        // A failed ASSERT in this helper ends only the helper, not the test that called it, so
        // later checks of that test may fail as well.
        ASSERT_TRUE(runUntil([&] { return battle()->isTapReady(); }, 3.0)) << "taps are not accepted";
        touchBattle();
        ASSERT_TRUE(battle()->isAttackInProgress());
        ASSERT_TRUE(runUntil([&] { return !battle()->isAttackInProgress(); }, 6.0));
    }

    // Adds to the damage already there and does not replace it. The starting damage is 1, so "99"
    // gives hits of 100 and "999" hits of 1000.
    void raiseTapDamage(const std::string& amount) { wallet()->addResource(resource::kTapDamage, num(amount)); }

    std::string coins() { return text(wallet()->amountOfResource(resource::kCoins)); }
};

// ---------------------------------------------------------------- taps and rewards

TEST_F(BattleTest, FirstOpponentOfZoneOneFallsToFiveTapsAndPaysFiveCoins) {
    startBattle();
    ASSERT_EQ(battle()->getZoneId(), 1);
    ASSERT_EQ(battle()->getOpponentIndex(), 0);
    ASSERT_EQ(text(battle()->getTapDamageValue()), "1");
    EXPECT_EQ(text(battle()->getHitPoints()), "5");

    // Each hit takes 1 of the 5 hit points: 4 are left after the first tap, 1 after the fourth.
    // The coins stay at 0 because only the killing hit pays.
    for (int tap = 1; tap <= 4; ++tap) {
        tapAndLand();
        EXPECT_EQ(text(battle()->getHitPoints()), std::to_string(5 - tap)) << "after tap " << tap;
        EXPECT_EQ(coins(), "0");
    }
    tapAndLand();
    EXPECT_EQ(coins(), "5");
    // The reward and the new index are already stored when the killing hit has landed, before the
    // next opponent is on stage. A kill of the process during the death animation therefore loses
    // neither.
    EXPECT_EQ(queryInt("select amount from resources where resourceid = 1"), 5);
    EXPECT_EQ(settings()->getIntegerForKey("currentOpponentIndex", -1), 1);

    // The next opponent comes on stage with full hit points.
    ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentAlive; }, 5.0));
    EXPECT_EQ(battle()->getOpponentIndex(), 1);
    EXPECT_EQ(text(battle()->getHitPoints()), "5");
    EXPECT_EQ(battle()->hitPointBar().label()->getString(), "5 HP");
}

TEST_F(BattleTest, TapsDuringAnAttackAreIgnored) {
    startBattle();
    // No frame runs between the touches, so the first attack is still in progress when the other
    // three arrive.
    for (int i = 0; i < 4; ++i) touchBattle();
    // The tap that opens a critical window counts as 0, so a counter of 0 means that exactly one
    // tap was accepted.
    EXPECT_EQ(battle()->flow().fight().tapCounter(), 0);
    ASSERT_TRUE(runUntil([&] { return !battle()->isAttackInProgress(); }, 6.0));
    EXPECT_EQ(text(battle()->getHitPoints()), "4") << "four touches, one attack, one hit";
}

TEST_F(BattleTest, ElevenTapsInOneCriticalWindowMakeTheHitsCritical) {
    // Own an artifact whose critical bonus (302) is not zero, or a critical hit would look like any other.
    raiseTapDamage("99");  // tap damage 100
    int critical = 0;
    // Artifacts tried before the match stay owned too. The expected damage below is therefore read
    // from the total effect and not from the one artifact found.
    for (const DBArtifact* artifact : DBArtifact::getAllArtifactInfo()) {
        ArtifactData* owned = ArtifactData::createArtifactInDatabase(artifact->artifactId);
        if (owned && !CC::isNumberZero(ArtifactData::getArtifactEffect(302))) {
            critical = artifact->artifactId;
            break;
        }
    }
    ASSERT_NE(critical, 0) << "no artifact gives a critical-hit bonus";
    // The restart comes after the wallet and artifact changes, so the new battle starts with both.
    restartAt(20, 0);  // 41524 hit points: the opponent outlives the taps

    const BigNumber normal = battle()->getTapDamageValue();
    for (int i = 0; i < 10; ++i) tapAndLand();
    // The counter runs one behind the taps, as the first one counts as 0: it is 9 after ten taps
    // and 10 at the eleventh, which is the critical one. It gets this far only if the window has
    // not closed in between.
    EXPECT_EQ(battle()->flow().fight().tapCounter(), 9);
    EXPECT_EQ(text(battle()->getTapDamageValue()), text(normal));

    // The damage of the eleventh tap is measured as the difference between two readings of the hit
    // points, so no other damage may fall between them.
    const BigNumber before = battle()->getHitPoints();
    tapAndLand();  // the eleventh
    EXPECT_EQ(battle()->flow().fight().tapCounter(), 10);
    const BigNumber criticalHit = CC::addition(normal, ArtifactData::getArtifactEffect(302));
    EXPECT_TRUE(CC::isSmaller(normal, criticalHit));
    EXPECT_EQ(text(battle()->getTapDamageValue()), text(criticalHit));
    EXPECT_EQ(text(CC::subtraction(before, battle()->getHitPoints())), text(criticalHit)) << "the hit dealt";
    // The heroes' damage has a bonus of its own, effect 324, which is checked here while the
    // counter still stands at 10.
    EXPECT_EQ(text(battle()->getDPSValue()),
              text(CC::addition(wallet()->getDpsValue(), ArtifactData::getArtifactEffect(324))));

    tapAndLand();  // the twelfth starts counting again
    EXPECT_EQ(battle()->flow().fight().tapCounter(), 0);
    EXPECT_EQ(text(battle()->getTapDamageValue()), text(normal));
}

TEST_F(BattleTest, TheCriticalWindowClosesAfterFiveSeconds) {
    startBattle();
    touchBattle();
    EXPECT_EQ(battle()->flow().fight().criticalWindow(), 5);
    // A little more than five seconds, so that the fifth tick has surely run. The attack of the
    // first touch also ends in this time, or the second touch would be ignored.
    advance(5.1);
    EXPECT_EQ(battle()->flow().fight().criticalWindow(), 0);
    touchBattle();  // a new window: the counter starts from 0
    EXPECT_EQ(battle()->flow().fight().tapCounter(), 0);
    EXPECT_EQ(battle()->flow().fight().criticalWindow(), 5);
}

TEST_F(BattleTest, HeroesDealTheirDpsTwiceEachSecond) {
    wallet()->addResource(resource::kDps, num("1"));
    restartAt(2, 0);  // 26 hit points
    ASSERT_EQ(text(battle()->getDPSValue()), "1");
    // Three seconds hold six hits of 1, so 26 hit points fall to 20. The extra 0.05 seconds lets
    // the sixth hit land without reaching a seventh.
    advance(3.05);
    EXPECT_EQ(text(battle()->getHitPoints()), "20");
}

TEST_F(BattleTest, MagnetAndDoubleCoinsTogetherQuadrupleTheReward) {
    const int64_t now = GameApp::getTime();
    // A boost is stored as the time it started. With the current time in both settings, the
    // restarted battle finds both boosts running.
    settings()->setInteger64ForKey("Magnet", now);
    settings()->setInteger64ForKey("CoinsDoubleFor5Min", now);
    raiseTapDamage("999");
    restartAt(6, 0);
    ASSERT_TRUE(battle()->isMagnetRunning());
    ASSERT_TRUE(battle()->boosts().doubleCoins().isRunning());
    tapAndLand();
    // The regular reward here is 9 coins; each boost doubles it: 9 * 2 * 2 = 36.
    EXPECT_EQ(coins(), "36");
}

// ---------------------------------------------------------------- boss

TEST_F(BattleTest, DefeatingTheOpponentBeforeTheBossBringsTheBossWithItsCountdown) {
    raiseTapDamage("99");
    // Zone 1 has ten opponents, indexes 0 to 9, with the boss at 9. Index 8 is the last regular
    // one, and a hit of 100 kills it at once.
    restartAt(1, 8);
    tapAndLand();
    ASSERT_TRUE(runUntil([&] { return battle()->isBossFightRunning(); }, 5.0));
    EXPECT_EQ(battle()->getOpponentIndex(), 9);
    // Read as soon as the fight is running, before the first second has been taken off.
    EXPECT_EQ(battle()->getBossTimeLeft(), 30);
    EXPECT_EQ(battle()->bossControls().timeLabel()->getString(), "30s");
    EXPECT_EQ(text(battle()->getHitPoints()), "50");
    EXPECT_TRUE(battle()->bossControls().leaveButton()->isVisible());
    EXPECT_FALSE(battle()->getFightButton()->isVisible());
}

TEST_F(BattleTest, ALostBossReturnsToTheOpponentBeforeItWithTheFightButton) {
    restartAt(1, 9);
    ASSERT_TRUE(battle()->isBossFightRunning());
    // The countdown goes from 30 to 0 in 30 seconds, and the loss comes with the tick after that,
    // at 31. At 30.5 the boss is still there; one second later, at 31.5, the fight is lost.
    advance(30.5);
    EXPECT_TRUE(battle()->isBossFightRunning()) << "the countdown shows 0 for a second before the loss";
    EXPECT_EQ(battle()->bossControls().timeLabel()->getString(), "0s");
    advance(1.0);
    EXPECT_FALSE(battle()->isBossFightRunning());
    EXPECT_EQ(battle()->getOpponentIndex(), 8);
    // The step back is stored as well, so a start after the loss finds index 8 and not the boss.
    EXPECT_EQ(settings()->getIntegerForKey("currentOpponentIndex", -1), 8);
    EXPECT_FALSE(battle()->isBossMode());
    EXPECT_TRUE(battle()->getFightButton()->isVisible());
    EXPECT_FALSE(battle()->bossControls().leaveButton()->isVisible());
    EXPECT_EQ(text(battle()->getHitPoints()), "5");

    // Farming the opponent before the boss pays the regular reward and stays there.
    raiseTapDamage("99");
    tapAndLand();
    EXPECT_EQ(coins(), "5");
    ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentAlive; }, 5.0));
    // With boss mode off a kill does not move the index: the same place is fought again until the
    // fight button is pressed.
    EXPECT_EQ(battle()->getOpponentIndex(), 8);
    EXPECT_FALSE(battle()->isBossFightRunning());

    // The fight button brings the boss back with a full countdown.
    battle()->fightCallBack(nullptr);
    // No frame runs after the button call, so the boss, its countdown and its full hit points must
    // be in place when the call returns.
    EXPECT_TRUE(battle()->isBossMode());
    EXPECT_EQ(battle()->getOpponentIndex(), 9);
    EXPECT_TRUE(battle()->isBossFightRunning());
    EXPECT_EQ(battle()->getBossTimeLeft(), 30);
    EXPECT_EQ(text(battle()->getHitPoints()), "50");
}

TEST_F(BattleTest, LeavingTheBossFightIsALoss) {
    restartAt(1, 9);
    advance(3);
    // Leaving after three seconds must give the same state as a countdown that ran out: no fight,
    // boss mode off, index back at 8.
    battle()->leaveUsCallBack(nullptr);
    EXPECT_FALSE(battle()->isBossFightRunning());
    EXPECT_FALSE(battle()->isBossMode());
    EXPECT_EQ(battle()->getOpponentIndex(), 8);
}

TEST_F(BattleTest, TheFarmedOpponentVariesButNeverWearsTheBossesArt) {
    restartAt(1, 9);
    const auto& list = *battle()->position().zone->opponentList;
    // The boss is the last entry of the zone's opponent list.
    const int bossId = list.back()->opponentId;
    std::set<int> seen;
    for (int round = 0; round < 40; ++round) {
        battle()->leaveUsCallBack(nullptr);
        ASSERT_EQ(battle()->getStateName(), "farming");
        EXPECT_NE(battle()->cast().currentOpponentId(), bossId) << "round " << round;
        seen.insert(battle()->cast().currentOpponentId());
        // Lets the farmed opponent come fully on stage before the fight button is pressed, since
        // the button is not obeyed in every state.
        ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentAlive; }, 3.0));
        battle()->fightCallBack(nullptr);
        ASSERT_TRUE(runUntil(
            [&] {
                // Both conditions are needed: the state alone could still be that of the farmed
                // opponent, and the id alone could match before the boss can be fought.
                return battle()->cast().currentOpponentId() == bossId &&
                       battle()->getOpponentState() == ZoneNode::kOpponentAlive;
            },
            3.0))
            << "the boss did not come back";
    }
    // The look is chosen anew in each round, so the test asks only for at least four different
    // ones in 40 rounds, not for a fixed order.
    EXPECT_GT(seen.size(), 3u) << "the farmed opponent should look different from time to time";
}

TEST_F(BattleTest, AWonBossMovesToTheNextZoneAndReportsTheCompletedZone) {
    raiseTapDamage("99");
    restartAt(1, 9);
    // Only a change of this value is checked, so the test does not depend on how the step is
    // counted.
    const std::string zonesBefore = AchievementData::getCurrentStepValue(AchievementData::kZones, "0");
    tapAndLand();
    EXPECT_EQ(coins(), "50");
    ASSERT_TRUE(runUntil([&] { return battle()->getZoneId() == 2 && battle()->isTapReady(); }, 5.0));
    EXPECT_EQ(battle()->getOpponentIndex(), 0);
    EXPECT_EQ(settings()->getIntegerForKey("currentZoneId", -1), 2);
    EXPECT_EQ(settings()->getIntegerForKey("currentOpponentIndex", -1), 0);
    EXPECT_FALSE(battle()->isBossFightRunning());
    EXPECT_FALSE(battle()->bossControls().leaveButton()->isVisible());
    EXPECT_FALSE(battle()->getFightButton()->isVisible());
    EXPECT_EQ(text(battle()->getHitPoints()), "26");
    EXPECT_NE(AchievementData::getCurrentStepValue(AchievementData::kZones, "0"), zonesBefore);
}

TEST_F(BattleTest, TheFightGoesOnAfterTheBossOfTheLastZone) {
    raiseTapDamage("1e300");
    restartAt(1000, 9);
    tapAndLand();
    // Zone 1001 lies past the last zone, yet it must come with a full set of ten opponents and
    // with hit points above zero.
    ASSERT_TRUE(runUntil([&] { return battle()->getZoneId() == 1001 && battle()->isTapReady(); }, 5.0));
    EXPECT_EQ(battle()->getOpponentCount(), 10);
    EXPECT_FALSE(CC::isNumberZero(battle()->getHitPoints()));
    EXPECT_EQ(battle()->getOpponentState(), ZoneNode::kOpponentAlive);
}

TEST_F(BattleTest, ABossDefeatedInItsLastSecondIsStillWon) {
    raiseTapDamage("99");
    restartAt(1, 9);
    advance(30.4);  // the label shows 0s: the next tick would lose
    tapAndLand();
    // Three more seconds carry the game past the tick that would have lost the fight. A countdown
    // still running after the win would show here as a return to zone 1 with boss mode off.
    advance(3);
    EXPECT_EQ(battle()->getZoneId(), 2);
    EXPECT_TRUE(battle()->isBossMode());
}

TEST_F(BattleTest, TheFightButtonIsIgnoredWhileTheFarmedOpponentDies) {
    restartAt(1, 9);
    battle()->leaveUsCallBack(nullptr);
    raiseTapDamage("99");
    tapAndLand();  // the farmed opponent dies
    ASSERT_EQ(battle()->getOpponentState(), ZoneNode::kOpponentDying);
    // If the button were obeyed now, the index would move to the boss while a death is still being
    // played. The end of that death would then count as a defeat of the boss and open zone 2.
    battle()->fightCallBack(nullptr);
    advance(3);
    EXPECT_EQ(battle()->getZoneId(), 1) << "the boss was skipped";
    EXPECT_EQ(battle()->getOpponentIndex(), 8);
    EXPECT_TRUE(battle()->getFightButton()->isVisible());
}

TEST_F(BattleTest, TheBossCountdownDoesNotAdvanceInTheBackground) {
    restartAt(1, 9);
    // Five ticks have passed, 30 - 5 = 25. The extra 0.05 seconds keeps the reading clear of the
    // tick itself.
    advance(5.05);
    const int left = battle()->getBossTimeLeft();
    EXPECT_EQ(left, 25);

    game()->applicationDidEnterBackground();
    // Moves the wall clock by an hour without running frames. The countdown follows game time
    // only, so it must not notice.
    wall(3600);
    advance(10);  // the frame loop is stopped: nothing of the game moves
    game()->applicationWillEnterForeground();
    EXPECT_EQ(battle()->getBossTimeLeft(), left);
    EXPECT_TRUE(battle()->isBossFightRunning());
    advance(1.0);
    EXPECT_EQ(battle()->getBossTimeLeft(), left - 1);
}

TEST_F(BattleTest, ARestartDuringABossFightBringsTheBossBackWithAFullCountdown) {
    restartAt(1, 9);
    advance(10);
    // Makes sure the countdown has moved before the restart; otherwise a value of 30 afterwards
    // would prove nothing.
    ASSERT_LT(battle()->getBossTimeLeft(), 30);
    relaunch();
    startBattle();
    EXPECT_EQ(battle()->getOpponentIndex(), 9);
    EXPECT_TRUE(battle()->isBossFightRunning());
    EXPECT_EQ(battle()->getBossTimeLeft(), 30);
    EXPECT_EQ(text(battle()->getHitPoints()), "50");
}

// A kill can land between the settings writes of one change; the position
// read back is never behind the last completed change and never out of range.
TEST_F(BattleTest, APositionLeftHalfWrittenByAKillReadsAsTheLastCompletedChange) {
    struct Case {
        int storedZone, storedIndex;
        int zone, index;
        const char* what;
    };
    // Valid indexes are 0 to 9. Index 10 means the zone is finished, so the start goes on to the
    // next zone. 1000002 marks a change to zone 2 under way: from zone 1 it is completed, and in
    // zone 2 only the index is reset. The mark 1000009 does not fit a fight in zone 4, so the zone
    // stays and the index becomes 0, as with 99 and -3.
    const Case cases[] = {
        {1, 10, 2, 0, "boss defeated, zone change not begun"},
        {1, 1000002, 2, 0, "zone change begun, zone not yet written"},
        {2, 1000002, 2, 0, "zone written, index not yet reset"},
        {4, 99, 4, 0, "index beyond the zone"},
        {4, 1000009, 4, 0, "a change to an unrelated zone"},
        {4, -3, 4, 0, "a negative index"},
        {3, 9, 3, 9, "a boss fight"},
    };
    for (const Case& c : cases) {
        settings()->setIntegerForKey("currentZoneId", c.storedZone);
        settings()->setIntegerForKey("currentOpponentIndex", c.storedIndex);
        relaunch();
        startBattle();
        EXPECT_EQ(battle()->getZoneId(), c.zone) << c.what;
        EXPECT_EQ(battle()->getOpponentIndex(), c.index) << c.what;
        // The start also writes the corrected position back, so another kill right after it finds
        // a valid pair in the settings.
        EXPECT_EQ(settings()->getIntegerForKey("currentZoneId", -1), c.zone) << c.what;
        EXPECT_EQ(settings()->getIntegerForKey("currentOpponentIndex", -1), c.index) << c.what;
    }
}

TEST_F(BattleTest, PositionAndCoinsSurviveAKillRightAfterAKill) {
    raiseTapDamage("99");
    restartAt(1, 3);
    tapAndLand();  // killed, dying: the index and the coins are already written
    relaunch();
    startBattle();
    // Index 3 plus one, with the 5 coins paid exactly once: the new start neither repeats the kill
    // nor forgets it.
    EXPECT_EQ(battle()->getOpponentIndex(), 4);
    EXPECT_EQ(coins(), "5");
}

TEST_F(BattleTest, APrestigeResetGoesBackToZoneOneAndShowsThePendingRewardOnce) {
    restartAt(4, 9);  // in a boss fight, on another stage image than zone 1's
    // The reward must be set before the reload, which shows it and then empties it, so it cannot
    // appear a second time.
    game()->pendingPrestigeReward = num("120");
    battle()->resetZoneData();
    battle()->reloadStage();
    // The position is back at zone 1 as soon as the two calls return, while the stage itself needs
    // some more frames to reload.
    EXPECT_EQ(battle()->getZoneId(), 1);
    EXPECT_EQ(settings()->getIntegerForKey("currentZoneId", -1), 1);
    EXPECT_EQ(settings()->getIntegerForKey("currentOpponentIndex", -1), 0);
    EXPECT_FALSE(battle()->isBossFightRunning());
    ASSERT_TRUE(runUntil([&] { return game()->pendingPrestigeReward.empty(); }, 2.0)) << "shown after the reload";
    advance(1.5);
    EXPECT_EQ(battle()->getOpacity(), 255) << "the stage is on screen again";
    EXPECT_TRUE(battle()->isTapReady());
    EXPECT_EQ(text(battle()->getHitPoints()), "5");
}

// ---------------------------------------------------------------- boosts

TEST_F(BattleTest, ABoostCountsTheTimeTheGameWasClosed) {
    // Written as a 32-bit integer, as saves of today hold it.
    settings()->setIntegerForKey("Magnet", int(GameApp::getTime() - 500));
    relaunch();
    startBattle();
    // Started 500 seconds ago (the battle has been up for a moment since).
    EXPECT_NEAR(battle()->boosts().magnet().time(), 400, 1);
    const int before = battle()->boosts().magnet().time();
    advance(1.0);
    EXPECT_EQ(battle()->boosts().magnet().time(), before - 1);

    battle()->setMagnet();  // running: cannot be bought again
    // The stored start time is unchanged. A second purchase would have replaced it with the
    // current time.
    EXPECT_EQ(settings()->getIntegerForKey("Magnet", 0), int(kStartTime) - 500);
}

TEST_F(BattleTest, ABoostStartedLongerAgoThanItLastsShowsNothing) {
    // Each start lies one second further back than the boost lasts: 901 against 900 for the
    // magnet, 31 against 30 for the auto tapper.
    settings()->setInteger64ForKey("Magnet", GameApp::getTime() - 901);
    settings()->setInteger64ForKey("AutoTapper", GameApp::getTime() - 31);
    relaunch();
    startBattle();
    EXPECT_FALSE(battle()->isMagnetRunning());
    EXPECT_FALSE(battle()->isAutoTapperRunning());
    EXPECT_EQ(battle()->getChildByName("magnet"), nullptr);
    EXPECT_EQ(battle()->getChildByName("autoTapper"), nullptr);
}

TEST_F(BattleTest, TheAutoTapperHitsEverySecondAndThenGoes) {
    startBattle();
    battle()->setAutoTapper();
    EXPECT_EQ(battle()->boosts().autoTapper().time(), 30);
    ASSERT_NE(battle()->getChildByName("autoTapper"), nullptr);
    // Five one-damage hits kill the first opponent without a single tap.
    advance(5.05);
    EXPECT_EQ(coins(), "5");
    // Makes 35.05 seconds in all, past the 30 the boost lasts. Its nodes must be gone from the
    // battle by then.
    advance(30);
    EXPECT_FALSE(battle()->isAutoTapperRunning());
    EXPECT_EQ(battle()->getChildByName("autoTapper"), nullptr);
    EXPECT_EQ(battle()->getChildByName("animTutorial"), nullptr);
    battle()->setAutoTapper();  // over: it can be bought again
    EXPECT_EQ(battle()->boosts().autoTapper().time(), 30);
}

// ---------------------------------------------------------------- stage display

TEST_F(BattleTest, TheProgressBarMarksDoneAndCurrentOpponents) {
    restartAt(1, 3);
    const auto& active = battle()->progressBar().activeMarkers();
    const auto& complete = battle()->progressBar().completeMarkers();
    ASSERT_EQ(active.size(), 10u);
    ASSERT_EQ(complete.size(), 10u);
    // With index 3, slots 0 to 2 are marked complete, slot 3 is active, and slots 4 to 9 show
    // neither mark.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(complete[i]->isVisible(), i < 3) << "slot " << i;
        EXPECT_EQ(active[i]->isVisible(), i == 3) << "slot " << i;
    }

    restartAt(1, 9);
    battle()->leaveUsCallBack(nullptr);
    // The markers are fetched again because the restart built a new battle; the references above
    // belong to the old one.
    const auto& farmedActive = battle()->progressBar().activeMarkers();
    const auto& farmedComplete = battle()->progressBar().completeMarkers();
    EXPECT_TRUE(farmedComplete[8]->isVisible()) << "after a lost boss the farmed slot shows both";
    EXPECT_TRUE(farmedActive[8]->isVisible());
    EXPECT_FALSE(farmedComplete[9]->isVisible());
}

TEST_F(BattleTest, StageTilesScrollOneStepAndOnlyTilesFullyOffScreenAreRecycled) {
    startBattle();
    const auto& tiles = battle()->stage().tiles();
    ASSERT_EQ(tiles.size(), 3u);
    const engine::Vec2 first = tiles[0]->getPosition();
    const float step = tiles[1]->getPositionX() - first.x;

    battle()->stage().updateStageLocation();
    battle()->stage().updateStageLocation();  // ignored while the first runs
    advance(0.5);
    EXPECT_FALSE(battle()->stage().isMoving());
    // The second call above must have had no effect, or the tile would have moved by two steps.
    EXPECT_FLOAT_EQ(tiles[0]->getPositionX(), first.x - step) << "its right edge touches the left edge: it stays";

    battle()->stage().updateStageLocation();
    advance(0.5);
    // Two steps would put the tile at first.x - 2 * step. Recycling moves it behind the other two,
    // three steps to the right, which gives first.x + step.
    EXPECT_FLOAT_EQ(tiles[0]->getPositionX(), first.x + step) << "recycled to the top of the staircase";
    EXPECT_EQ(battle()->stage().tiles().size(), 3u);
}

// The tile that comes on screen during a step never stands higher than the
// ground it replaces, so it never crosses the sky (which the raised market
// leaves in sight), and the staircase ends each step as it would have.
TEST_F(BattleTest, TheIncomingStageTileSlidesInLevelAndEndsWhereTheStepEnds) {
    startBattle();
    const auto& tiles = battle()->stage().tiles();
    const float W = game()->windowSize.width;
    // Copies of the positions, because the tiles move during the step and are compared with these
    // values at the end.
    const std::vector<engine::Vec2> before = {tiles[0]->getPosition(), tiles[1]->getPosition(),
                                              tiles[2]->getPosition()};
    const float ground = before[0].y;
    battle()->stage().updateStageLocation();
    for (int frame = 0; frame < 30; ++frame) {
        advance(1.0 / 60);
        for (engine::Sprite* tile : tiles) {
            // Position minus half the scaled width is the tile's left edge. A tile whose left edge
            // is at or beyond the right border is not visible yet and may stand higher.
            if (tile->getPositionX() - tile->getScale() * tile->getContentSize().width / 2 >= W) continue;
            EXPECT_LE(tile->getPositionY(), ground + 0.5f)
                << "a tile on screen rose above the ground at frame " << frame;
        }
    }
    // Each tile ends where its left neighbour stood before the step. Tile 0 has no left neighbour,
    // so the loop starts at 1.
    for (size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->getPositionX(), before[i - 1].x);
        EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), before[i - 1].y);
    }
}

TEST_F(BattleTest, AHitToZeroShowsZeroHitPointsAndAnEmptyBar) {
    raiseTapDamage("99");
    startBattle();
    tapAndLand();
    // A hit of 100 on 5 hit points must show 0 and not a negative rest.
    EXPECT_EQ(battle()->hitPointBar().label()->getString(), "0 HP");
    EXPECT_FLOAT_EQ(battle()->hitPointBar().bar()->getPercentage(), 0.0f);
}

TEST_F(BattleTest, TheCoinPlateShowsTheWallet) {
    raiseTapDamage("99");
    startBattle();
    tapAndLand();
    advance(0.3);
    EXPECT_EQ(battle()->coinPlate().label()->getString(), CC::getAbbreviationForValue(num("5")));
}

TEST_F(BattleTest, TheCoinBurstThrowsTenCoinsAndLeavesWhenTheLastHasLanded) {
    startBattle();
    auto* burst = CollectResource::create(GameApp::sharedApplication()->screenContext(), engine::Vec2(100, 100));
    // Holds a reference, because the burst removes itself from the battle at its end and is still
    // asked for its parent afterwards.
    engine::RefPtr<CollectResource> keep(burst);
    battle()->addChild(burst, 100);
    advance(0.26);
    // Coins leave at one per 0.05 seconds: five after 0.26 seconds and all ten after 0.52. The
    // burst stays in the battle while the last ones are still falling.
    EXPECT_EQ(burst->getCoinsThrown(), 5);
    advance(0.26);
    EXPECT_EQ(burst->getCoinsThrown(), 10);
    EXPECT_EQ(burst->getParent(), battle());
    advance(1.0);
    EXPECT_EQ(burst->getParent(), nullptr);
}

// ---------------------------------------------------------------- characters

TEST_F(BattleTest, AnimationCodesNameTheirAnimations) {
    // The last three codes, 0, 19 and -1, have no name of their own here and give "run". The
    // spelling "runing" is the name the code returns and must be matched exactly.
    const std::pair<int, const char*> cases[] = {{1, "idle"},   {6, "attack"},    {13, "hit"},
                                                 {14, "death"}, {17, "standing"}, {18, "runing"},
                                                 {0, "run"},    {19, "run"},      {-1, "run"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(SpineObject::getAnimationName(code), name) << code;
}

TEST_F(BattleTest, AnAnimationPlayedOnceCallsItsListenerAtItsEnd) {
    startBattle();
    SpineObject* hero =
        SpineObject::create(GameApp::sharedApplication()->screenContext(), AssetPaths::Hero + "p1001a", 0.5f);
    ASSERT_NE(hero, nullptr);
    battle()->addChild(hero);
    int ends = 0;
    // The listener holds a reference to the local counter, so the hero has to be removed before
    // the test returns, as the last line does.
    hero->setCompleteListener([&](engine::TrackEntry*) { ++ends; });
    hero->startAnimation(0, 1, false);
    const float length = hero->getSkeleton()->getAnimationDuration("idle");
    ASSERT_GT(length, 0.0f);
    advance(length + 0.1);
    EXPECT_EQ(ends, 1);
    advance(length * 2);
    EXPECT_EQ(ends, 1) << "played once";
    // Two loops in this time raise the count from 1 to at least 3. A short animation may end once
    // more in the extra 0.1 seconds, so the check is not for an exact number.
    hero->startAnimation(1);  // loops
    advance(length * 2 + 0.1);
    EXPECT_GE(ends, 3);
    hero->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- clock and HUD

TEST_F(BattleTest, ThePlayTimeIsWrittenAtStartAndEveryTwentySeconds) {
    startBattle();
    const int first = settings()->getIntegerForKey("LastTimePlay", 0);
    EXPECT_GE(first, int(kStartTime));
    // The two clocks are moved separately: wall sets the time that will be written, and advance
    // runs the frames that bring the write about.
    wall(20);
    advance(20.5);
    EXPECT_EQ(settings()->getIntegerForKey("LastTimePlay", 0), first + 20);
}

TEST_F(BattleTest, TheHudOpensPanelsByIdAndIgnoresOthers) {
    startBattle();
    ZoneHud* hud = game()->hudLayer;
    const size_t before = hud->getChildrenCount();
    for (int id : {205, 204, 0, -1}) hud->loadStorePanel(id);
    EXPECT_EQ(hud->getChildrenCount(), before) << "ids without a panel open nothing";
    hud->loadStorePanel(ZoneHud::kHeroUpgradePanel);
    ASSERT_EQ(hud->getChildrenCount(), before + 1);
}

TEST_F(BattleTest, TheSoundToggleMutesAndRestoresBothVolumes) {
    startBattle();
    auto* audio = engine::AudioEngine::getInstance();
    ZoneHud* hud = game()->hudLayer;
    ASSERT_NE(hud, nullptr);
    // Gives an empty string if the button's image is not a sprite, so the comparison fails instead
    // of the test crashing.
    auto imageOf = [&] {
        auto* sprite = dynamic_cast<engine::Sprite*>(hud->getSoundButton()->getNormalImage());
        return sprite ? sprite->getTextureFile() : std::string();
    };
    EXPECT_EQ(imageOf(), AssetPaths::ClickerButton + "btn-music-on.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);

    hud->soundCallBack(nullptr);
    // The setting is true when the sound is off. The default passed is the opposite of the
    // expected value, so a missing key fails the check; the check after the second toggle does the
    // same.
    EXPECT_TRUE(settings()->getBoolForKey("SoundVaule", false));
    EXPECT_EQ(imageOf(), AssetPaths::ClickerButton + "btn-music-off.png");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    // Muting lowers the effects to 0.001 and not to 0, unlike the music.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.001f);

    relaunch();  // the setting is applied when the HUD is built
    startBattle();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    // The HUD is fetched from the game again, since the pointer above belongs to the HUD from
    // before the relaunch.
    game()->hudLayer->soundCallBack(nullptr);
    EXPECT_FALSE(settings()->getBoolForKey("SoundVaule", true));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
}
