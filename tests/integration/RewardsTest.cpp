// The rewards of the battle screen on the headless game with a fake host: the
// offline earnings panel at start, the video offers over the battle, and the
// store tab. Videos are played as the fake host plays them: a loaded video
// is made ready, the screen shows it, and the test closes it (or never does).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Actions.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/ScriptDriver.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsAnimation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/AdsZonePanel.h"
#include "panels/AlertView.h"
#include "panels/InAppPurchase.h"
#include "panels/OfflineEarning.h"
#include "platform/VideoAdsManager.h"

namespace {

using CC = ClickerCalculation;

std::string text(const BigNumber& v) { return CC::getTextForValue(v); }

// The topmost visible node of that name in the running scene.
engine::Node* findVisible(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    engine::Node* found = root->getName() == name ? root : nullptr;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* inner = findVisible(child, name)) found = inner;
    return found;
}

}  // namespace

class RewardsTest : public GameFixture {
protected:
    std::string coins() { return text(wallet()->amountOfResource(resource::kCoins)); }
    std::string bucks() { return text(wallet()->amountOfResource(resource::kBucks)); }
    OfflineEarning* panel() { return OfflineEarning::existingPanel(); }
    bool panelShown() { return panel() && panel()->getParent() && !panel()->isPaid(); }

    void setDps(const std::string& dps) {
        const BigNumber now = wallet()->storedAmount(resource::kDps);
        if (!CC::isNumberZero(now)) wallet()->subResource(resource::kDps, now);
        if (dps != "0") wallet()->addResource(resource::kDps, CC::getValueForText(dps));
    }
    // The game is killed now, stays closed for `seconds` and starts again.
    void awayFor(double seconds) {
        settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, GameApp::getTime());
        wall(seconds);
        relaunch();
        advance(0.5);
    }
    // A finger on the centre of the node, as the player taps it.
    bool tap(const std::string& name) {
        engine::Node* node = findVisible(runningScene(), name);
        if (!node) return false;
        const engine::Rect box = node->getWorldBoundingBox();
        gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()));
        return true;
    }
    // The host has a video loaded and the game has heard of it.
    void videoReady() {
        host->setAdsAvailable(true);
        host->fireOnHostThread([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdLoaded(""); });
        advance(0.1);
    }
    // The viewer closes the video shown now; its reward arrives a few frames later.
    void closeVideo() {
        host->setAdsAvailable(false);
        host->fireOnHostThread([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdClosed(""); });
        advance(0.1);
    }
    const AlertView* lastAlert() {
        const auto& alerts = AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    void answerAlerts() {
        while (const AlertView* alert = lastAlert()) {
            const_cast<AlertView*>(alert)->pressButton(int(alert->getButtonTitles().size()) - 1);
            advance(0.05);
        }
    }
};

// --- offline earnings

struct AwayCase {
    const char* dps;
    double seconds;
    const char* total;  // "0": no panel
};

// Zone 1: opponents of 5 hit points paying 5 coins, a boss of 50 against 30 seconds.
TEST_F(RewardsTest, TheTimeAwayIsReplayedForWeakAndStrongHeroes) {
    const AwayCase cases[] = {
        // Too weak for the boss (30 s x 1 < 50): a kill's coins per ten seconds.
        {"1", 10, "0"},
        {"1", 3600, "1800"},
        {"1", 200 * 3600.0, "324000"},  // counted as 180 hours
        // One round takes 9 + 10 seconds: 189 rounds in an hour, 9 seconds left.
        {"5", 10, "0"},
        {"5", 3600, "9454"},
        // Every kill takes its one DPS tick: a round is 10 seconds.
        {"1000", 10, "50"},
        {"1000", 3600, "18000"},  // whole rounds use the hour up and lose nothing of it
        {"1000", 200 * 3600.0, "3240000"},
        {"1000", 40 * 365 * 86400.0, "3240000"},  // decades away
        {"1000", -3600, "0"},                     // the clock was set back
        {"0", 3600, "0"},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(std::string(c.dps) + " DPS, " + std::to_string(c.seconds) + " s");
        setDps(c.dps);
        const std::string before = coins();
        awayFor(c.seconds);
        const bool expectPanel = std::string(c.total) != "0";
        ASSERT_EQ(panelShown(), expectPanel);
        // The fight waits for the panel.
        EXPECT_EQ(battle()->isGameStarted(), !expectPanel);
        EXPECT_EQ(coins(), before);
        if (!expectPanel) continue;
        EXPECT_EQ(text(panel()->getTotal()), c.total);
        EXPECT_EQ(findVisible(runningScene(), "lblOfflineTotal")->getKind(), std::string("Label"));
        ASSERT_TRUE(tap("btnCollect"));
        advance(0.1);
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(battle()->isGameStarted());
        EXPECT_EQ(coins(), text(CC::addition(CC::getValueForText(before), CC::getValueForText(c.total))));
        EXPECT_EQ(settings()->getStringForKey(OfflineEarning::kPendingTotalKey), "0");
    }
}

// The clock set back a day between two starts an hour apart: the hour is
// paid, not the day and the hour. The play time never moves back while the
// clock is behind it; one more than two days ahead is damaged and restarts.
TEST_F(RewardsTest, AClockSetBackPaysOnlyTheTimeThatPassed) {
    setDps("1000");
    const int64_t played = GameApp::getTime();
    settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, played);
    wall(-86400);
    relaunch();
    advance(0.5);  // the fight starts and writes the play time
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(settings()->getInteger64ForKey(SettingsKeys::LastTimePlay, 0), played);
    wall(played + 3600 - double(GameApp::getTime()));
    relaunch();
    advance(0.5);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text(panel()->getTotal()), "18000");
    ASSERT_TRUE(tap("btnCollect"));
    advance(0.1);

    const int64_t damaged = GameApp::getTime() + 3 * 86400;
    settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, damaged);
    testing::internal::CaptureStderr();
    relaunch();
    advance(0.5);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("LastTimePlay holds " + std::to_string(damaged) + ", more than two days ahead"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(panelShown());
    awayFor(3600);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text(panel()->getTotal()), "18000");
}

TEST_F(RewardsTest, CollectPaysOnceAndAKillWhileThePanelIsOpenLosesNothing) {
    setDps("1");
    awayFor(3600);
    ASSERT_TRUE(panelShown());
    // Killed with the panel open, twice: the same total waits, nothing is paid.
    relaunch();
    advance(0.5);
    relaunch();
    advance(0.5);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text(panel()->getTotal()), "1800");
    EXPECT_EQ(coins(), "0");
    // A little more time away adds to what waits.
    awayFor(100);
    EXPECT_EQ(text(panel()->getTotal()), "1850");
    ASSERT_TRUE(tap("btnCollect"));
    advance(0.1);
    EXPECT_EQ(coins(), "1850");
    relaunch();
    advance(0.5);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(coins(), "1850");
    EXPECT_TRUE(battle()->isGameStarted());
}

TEST_F(RewardsTest, CollectDoubleThroughAVideoPaysExactlyTwice) {
    setDps("1");
    awayFor(3600);
    videoReady();
    ASSERT_TRUE(tap("btnCollectDouble"));
    EXPECT_EQ(host->count("showRewardedAd"), 1);
    EXPECT_TRUE(panel()->isWaitingForVideo());
    EXPECT_EQ(coins(), "0");
    EXPECT_FALSE(battle()->isGameStarted());
    closeVideo();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(coins(), "3600");
    EXPECT_TRUE(battle()->isGameStarted());
    relaunch();
    advance(0.5);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(coins(), "3600");
}

TEST_F(RewardsTest, CollectDoubleWithoutAVideoOpensTheWaitPanelAndPaysNothingYet) {
    setDps("1");
    awayFor(3600);
    ASSERT_TRUE(tap("btnCollectDouble"));
    advance(0.1);
    EXPECT_EQ(AdsWaitPanel::openCount(), 1);
    EXPECT_EQ(coins(), "0");
    ASSERT_NE(findVisible(runningScene(), "lblAdsWait"), nullptr);
    // Nothing but its close button removes it; then both buttons still offer the total.
    gamefixture::tapAt(engine::Vec2(360, 640));
    advance(0.1);
    EXPECT_EQ(AdsWaitPanel::openCount(), 1);
    ASSERT_TRUE(tap("btnAdsWaitClose"));
    advance(0.1);
    EXPECT_EQ(AdsWaitPanel::openCount(), 0);
    ASSERT_TRUE(panelShown());
    videoReady();
    ASSERT_TRUE(tap("btnCollectDouble"));
    closeVideo();
    EXPECT_EQ(coins(), "3600");
}

TEST_F(RewardsTest, AVideoThatNeverClosesLeavesCollectWorkingAndALateCloseWithoutEffect) {
    setDps("1");
    awayFor(3600);
    videoReady();
    ASSERT_TRUE(tap("btnCollectDouble"));
    advance(60);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(coins(), "0");
    ASSERT_TRUE(tap("btnCollect"));
    advance(0.1);
    EXPECT_EQ(coins(), "1800");
    EXPECT_EQ(VideoAdsManager::sharedManager()->getWaitingDelegate(), nullptr);
    // The close comes after all: the panel has gone, nobody is paid again.
    closeVideo();
    advance(0.2);
    EXPECT_EQ(coins(), "1800");
}

TEST_F(RewardsTest, AKillDuringTheDoubleVideoKeepsTheTotalForTheNextStart) {
    setDps("1");
    awayFor(3600);
    videoReady();
    ASSERT_TRUE(tap("btnCollectDouble"));
    relaunch();
    advance(0.5);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(text(panel()->getTotal()), "1800");
    EXPECT_EQ(coins(), "0");
    videoReady();
    ASSERT_TRUE(tap("btnCollectDouble"));
    closeVideo();
    EXPECT_EQ(coins(), "3600");
}

// --- the offers over the battle

TEST_F(RewardsTest, TheOffersShowAtTheFirstCheckOnlyWithAReadyVideo) {
    advance(0.5);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->getParent(), battle());
    advance(121);
    EXPECT_FALSE(offers->isDoubleCoinsOfferShown());
    EXPECT_FALSE(offers->isCoinOfferShown());
    videoReady();
    advance(100);
    EXPECT_FALSE(offers->isCoinOfferShown());  // the recheck comes 120 s after the first
    advance(21);
    EXPECT_TRUE(offers->isDoubleCoinsOfferShown());
    EXPECT_TRUE(offers->isCoinOfferShown());
    // The coin comes in from the left edge above the middle: right and down.
    const engine::Vec2 start(-100 * game()->scale, 640 + 300 * game()->scale);
    advance(1);
    const engine::Vec2 p = offers->getCoinNode()->getPosition();
    EXPECT_GT(p.x, start.x);
    EXPECT_LT(p.y, start.y);
    // It never leaves the part of the screen where it can be tapped.
    for (int i = 0; i < 30; ++i) {
        advance(10);
        const engine::Vec2 q = offers->getCoinNode()->getPosition();
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x, 720);
        EXPECT_GT(q.y, 400);
        EXPECT_LT(q.y, 1280);
    }
}

// The coin's next target takes its x from the first draw and its y from the
// second, whatever order the compiler evaluates arguments in, so one seed
// plays one game on every compiler.
TEST_F(RewardsTest, TheWanderingCoinDrawsItsXBeforeItsY) {
    videoReady();
    advance(121);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    ASSERT_TRUE(offers->isCoinOfferShown());
    engine::Node* coin = offers->getCoinNode();
    const float s = game()->scale, W = game()->windowSize.width, H = game()->windowSize.height;
    const uint32_t halfW = uint32_t(W / 2), halfH = uint32_t(H / 2);
    engine::Random* random = engine::Random::getInstance();
    int checked = 0;
    for (uint32_t seed = 1; seed <= 100 && checked < 3; ++seed) {
        // From the lower left quarter the coin heads up and right.
        coin->stopAllActions();
        coin->setPosition(200 * s, 300 * s);
        random->seed(seed);
        const uint32_t first = random->next(), second = random->next();
        const engine::Vec2 expected(200 * s + 100 * s + float(first % halfW),
                                    300 * s + 100 * s + float(second % halfH));
        // Only targets well inside the coin's area: there it is not clamped (the
        // frames of one wander end within a frame's step of it).
        if (expected.x > W - 100 * s || expected.y < 500 * s || expected.y > H / 2) continue;
        random->seed(seed);
        offers->loadCoinsNodeAnimation();
        advance(AdsAnimation::kWanderSeconds);
        EXPECT_NEAR(coin->getPositionX(), expected.x, 2) << "seed " << seed;
        EXPECT_NEAR(coin->getPositionY(), expected.y, 2) << "seed " << seed;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// The coin keeps its path across the fight, but a tap on the opponent under
// it is a tap on the fight; the coin beside the opponent still opens its offer.
TEST_F(RewardsTest, ATapOnTheOpponentUnderTheWanderingCoinHitsTheOpponent) {
    videoReady();
    advance(121);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    ASSERT_TRUE(offers->isCoinOfferShown());
    const engine::Rect opponent = battle()->cast().opponentBox();
    ASSERT_GT(opponent.size.width, 0);
    const engine::Vec2 aim(opponent.getMidX(), opponent.getMidY());
    engine::Node* coin = offers->getCoinNode();
    coin->stopAllActions();
    coin->setPosition(aim);
    const engine::Rect button = findVisible(runningScene(), "btnAdsCoin")->getWorldBoundingBox();
    ASSERT_TRUE(button.containsPoint(aim)) << "the coin lies over the opponent's centre";

    ASSERT_TRUE(battle()->isTapReady());
    gamefixture::tapAt(aim);
    advance(0.1);
    EXPECT_TRUE(battle()->isAttackInProgress()) << "the tap did not reach the opponent";
    EXPECT_EQ(findVisible(runningScene(), "AdsZonePanel"), nullptr);

    // Off the opponent the coin takes the tap.
    advance(2);
    coin->setPosition(opponent.getMinX() - button.size.width, opponent.getMaxY() + button.size.height);
    ASSERT_TRUE(tap("btnAdsCoin"));
    advance(0.1);
    EXPECT_NE(findVisible(runningScene(), "AdsZonePanel"), nullptr);
}

TEST_F(RewardsTest, TheDoubleCoinsOfferRunsTheBoostForFiveMinutes) {
    videoReady();
    advance(121);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    ASSERT_TRUE(offers->isDoubleCoinsOfferShown());
    ASSERT_TRUE(tap("btnAdsDoubleCoins"));
    EXPECT_EQ(host->count("showRewardedAd"), 1);
    EXPECT_FALSE(battle()->boosts().doubleCoins().isRunning());
    closeVideo();
    EXPECT_TRUE(battle()->boosts().doubleCoins().isRunning());
    EXPECT_EQ(settings()->getInteger64ForKey(SettingsKeys::CoinsDoubleFor5Min), GameApp::getTime());
    EXPECT_FALSE(offers->isDoubleCoinsOfferShown());
    EXPECT_FALSE(offers->isCoinOfferShown());
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->getTitle(), "Reward???");
    EXPECT_EQ(lastAlert()->getMessage(), "You enable x2 coins reward for 5 min.");
    answerAlerts();
    // A game started within 300 s of that reward shows only the coin at its first check.
    wall(100);
    relaunch();
    advance(0.5);
    videoReady();
    advance(121);
    EXPECT_FALSE(AdsAnimation::existingLayer()->isDoubleCoinsOfferShown());
    EXPECT_TRUE(AdsAnimation::existingLayer()->isCoinOfferShown());
}

TEST_F(RewardsTest, TheCoinOfferPays6000CoinsOnceAndComesBackFiveSecondsLater) {
    wallet()->addResource(resource::kTapDamage, CC::getNewVector("999999999"));
    videoReady();
    advance(121);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    ASSERT_TRUE(offers->isCoinOfferShown());
    // Cancel, or a touch outside the panel, closes it; the coin goes on wandering.
    ASSERT_TRUE(tap("btnAdsCoin"));
    advance(0.1);
    ASSERT_NE(findVisible(runningScene(), "AdsZonePanel"), nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(findVisible(runningScene(), "lblAmountResource"))->getString(), "6.00K");
    ASSERT_TRUE(tap("btnAdsCancel"));
    advance(0.1);
    EXPECT_EQ(findVisible(runningScene(), "AdsZonePanel"), nullptr);
    ASSERT_TRUE(tap("btnAdsCoin"));
    advance(0.1);
    gamefixture::tapAt(engine::Vec2(5, 5));
    advance(0.1);
    EXPECT_EQ(findVisible(runningScene(), "AdsZonePanel"), nullptr);
    EXPECT_TRUE(offers->isCoinOfferShown());

    const std::string before = coins();
    ASSERT_TRUE(tap("btnAdsCoin"));
    advance(0.1);
    ASSERT_TRUE(tap("btnAdsWatch"));
    advance(0.1);
    // Killed while the video plays: nothing paid, nothing stamped.
    relaunch();
    advance(0.5);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(settings()->getInteger64ForKey(SettingsKeys::CoinsRewardTime), 0);

    videoReady();
    advance(121);
    offers = AdsAnimation::existingLayer();
    ASSERT_TRUE(tap("btnAdsCoin"));
    advance(0.1);
    ASSERT_TRUE(tap("btnAdsWatch"));
    closeVideo();
    EXPECT_EQ(coins(), text(CC::addition(CC::getValueForText(before), CC::getNewVector("6000"))));
    EXPECT_EQ(settings()->getInteger64ForKey(SettingsKeys::CoinsRewardTime), GameApp::getTime());
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->getMessage(), "You get 6.00K Coins.");
    EXPECT_FALSE(offers->isCoinOfferShown());
    answerAlerts();
    // A late second close pays nothing.
    closeVideo();
    EXPECT_EQ(coins(), text(CC::addition(CC::getValueForText(before), CC::getNewVector("6000"))));
    videoReady();
    wall(6);
    advance(5.5);
    EXPECT_TRUE(offers->isCoinOfferShown());
}

// --- the store

class StoreTest : public RewardsTest {
protected:
    InAppPurchase* openStore() {
        ClickerMarket::sharedManager(game()->screenContext())->setButton(ClickerMarket::kInAppPurchase);
        advance(0.5);
        return InAppPurchase::openPanel();
    }
};

TEST_F(StoreTest, AnExchangeAsksFirstAndLandsTheBucksAndTheCoinsTogether) {
    wallet()->addResource(resource::kBucks, CC::getNewVector("10"));
    InAppPurchase* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getBucksLabel()->getString(), "10");
    // NO leaves everything as it was.
    ASSERT_TRUE(tap("btnBuyCoin1"));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->getTitle(), "Buy Coins?");
    EXPECT_EQ(lastAlert()->getMessage(), "Do you want to buy 300 Coins for 10 Gems.");
    const_cast<AlertView*>(lastAlert())->pressButton(0);
    advance(0.1);
    EXPECT_EQ(bucks(), "10");
    EXPECT_EQ(coins(), "0");
    // Exactly the price is enough.
    ASSERT_TRUE(tap("btnBuyCoin1"));
    const_cast<AlertView*>(lastAlert())->pressButton(1);
    advance(0.1);
    EXPECT_EQ(bucks(), "0");
    EXPECT_EQ(coins(), "300");
    EXPECT_EQ(lastAlert()->getTitle(), "Buy Complete");
    EXPECT_EQ(lastAlert()->getMessage(), "You got 300 coins");
    EXPECT_EQ(store->getCoinsLabel()->getString(), "300");
    answerAlerts();
    // Too few bucks: the wallet refuses with its own alert, nothing changes.
    ASSERT_TRUE(tap("btnBuyCoin2"));
    EXPECT_EQ(lastAlert()->getMessage(), "Do you want to buy 3.00K Coins for 100 Gems.");
    const_cast<AlertView*>(lastAlert())->pressButton(1);
    advance(0.1);
    EXPECT_EQ(lastAlert()->getTitle(), "Can't Purchase!");
    EXPECT_EQ(bucks(), "0");
    EXPECT_EQ(coins(), "300");
}

TEST_F(StoreTest, TheWarpFollowsTheCurrentZone) {
    DBZone::updateZoneData(50);
    DBZone::updateOpponentIndex(0);
    relaunch();
    advance(0.5);
    wallet()->addResource(resource::kBucks, CC::getNewVector("500"));
    ASSERT_NE(openStore(), nullptr);
    ASSERT_TRUE(tap("btnBuyCoin3"));
    const_cast<AlertView*>(lastAlert())->pressButton(1);
    advance(0.1);
    // 1413064420 coins a kill, for 1440 minutes.
    EXPECT_EQ(coins(), text(CC::multiplication(CC::getNewVector("1413064420"), CC::getNewVector("1440"))));
    EXPECT_EQ(bucks(), "0");
}

TEST_F(StoreTest, EachWatchedVideoGivesTenBucksAndAClosedStoreGetsNothing) {
    ASSERT_NE(openStore(), nullptr);
    ASSERT_TRUE(tap("btnWatchAdsBucks"));  // no video yet: the wait panel
    advance(0.1);
    EXPECT_EQ(AdsWaitPanel::openCount(), 1);
    ASSERT_TRUE(tap("btnAdsWaitClose"));
    for (int i = 1; i <= 2; ++i) {
        videoReady();
        ASSERT_TRUE(tap("btnWatchAdsBucks"));
        closeVideo();
        EXPECT_EQ(bucks(), std::to_string(10 * i));
        EXPECT_EQ(lastAlert()->getMessage(), "You got 10 Bucks");
        answerAlerts();
    }
    videoReady();
    ASSERT_TRUE(tap("btnWatchAdsBucks"));
    ClickerMarket::sharedManager()->crossCallBack(nullptr);
    advance(0.5);
    EXPECT_EQ(InAppPurchase::openPanel(), nullptr);
    closeVideo();
    EXPECT_EQ(bucks(), "20");
}

TEST_F(StoreTest, TheWalletsBuyButtonOpensTheStoreTab) {
    advance(0.5);
    game()->navigator().openPanel.emit(207);
    advance(0.5);
    EXPECT_NE(InAppPurchase::openPanel(), nullptr);
    EXPECT_EQ(ClickerMarket::sharedManager()->getOpenPanel(), 207);
}

TEST_F(RewardsTest, RewardTimesAheadOfTheClockBlockTheOffersForTheirGateOnly) {
    // The clock was set back a year after both rewards.
    settings()->setInteger64ForKey(SettingsKeys::CoinsDoubleFor5Min, GameApp::getTime() + 365 * 86400);
    settings()->setInteger64ForKey(SettingsKeys::CoinsRewardTime, GameApp::getTime() + 365 * 86400);
    relaunch();
    advance(0.5);
    videoReady();
    advance(121);
    AdsAnimation* offers = AdsAnimation::existingLayer();
    EXPECT_FALSE(offers->isDoubleCoinsOfferShown());
    EXPECT_FALSE(offers->isCoinOfferShown());
    // Neither showed, so the next check still comes, 120 s later.
    wall(121);
    advance(121);
    EXPECT_TRUE(offers->isCoinOfferShown());
    EXPECT_FALSE(offers->isDoubleCoinsOfferShown());
    wall(300);
    advance(121);  // no check is due while the coin is up: the double waits for the next one
    EXPECT_FALSE(offers->isDoubleCoinsOfferShown());
}
