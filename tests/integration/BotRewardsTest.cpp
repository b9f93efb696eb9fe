// The bot on the sim's host (every video load fills, a video lasts 30 s): it
// takes both video offers over the battle in turn, visits the store for its
// free bucks, and after a restart an hour later collects the offline
// earnings, doubled through a video, before it fights on; it records what
// passes while a video plays and goes on after a refused purchase.
#include <gtest/gtest.h>

#include <string>

#include "app/Simulation.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/OfflineEarning.h"
#include "platform/VideoAdsManager.h"

TEST(BotRewards, TheBotTakesTheOffersTheFreeBucksAndTheOfflineEarnings) {
    using CC = ClickerCalculation;
    SimOptions options;
    options.noSkills = true;  // the skills would spend the bucks the store gave
    Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.launch(error)) << error;
    while (sim.simulatedSeconds() < 20 * 60) sim.frame();
    auto* settings = engine::UserDefault::getInstance();
    EXPECT_GT(settings->getInteger64ForKey(SettingsKeys::CoinsDoubleFor5Min), 0);
    EXPECT_GT(settings->getInteger64ForKey(SettingsKeys::CoinsRewardTime), 0);
    EXPECT_FALSE(CC::isSmaller(Resources::sharedManager()->amountOfResource(resource::kBucks), CC::getNewVector("10")));
    EXPECT_GE(sim.bot().videosWatched(), 3);
    EXPECT_EQ(sim.bot().offlineTotal(), "0");

    const BigNumber before = Resources::sharedManager()->amountOfResource(resource::kCoins);
    ASSERT_TRUE(sim.restartAfter(3600, error)) << error;
    EXPECT_NE(sim.bot().offlineTotal(), "0");
    EXPECT_TRUE(CC::isSmaller(before, Resources::sharedManager()->amountOfResource(resource::kCoins)));
    // A new store came with the restart.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(OfflineEarning::kPendingTotalKey), "0");
    EXPECT_TRUE(GameApp::sharedApplication()->battleNode->isGameStarted());
}

// Zones keep falling while the bot sits through a video: each one is recorded
// with the time it was reached, as the CSV and first-tick kills need.
TEST(BotRewards, ZonesPassedWhileAVideoPlaysAreRecorded) {
    using CC = ClickerCalculation;
    SimOptions options;
    options.noSkills = true;
    Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.launch(error)) << error;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    while (!ads->getWaitingDelegate() && sim.simulatedSeconds() < 30 * 60) sim.frame();
    ASSERT_NE(ads->getWaitingDelegate(), nullptr) << "no video in half an hour";
    // Damage enough for every opponent to fall at once.
    Resources::sharedManager()->addResource(resource::kDps, CC::getNewVector("1", "40"));
    ZoneNode* battle = GameApp::sharedApplication()->battleNode;
    const int before = battle->getZoneId();
    while (ads->getWaitingDelegate() && sim.simulatedSeconds() < 40 * 60) sim.frame();
    const int after = battle->getZoneId();
    ASSERT_GT(after, before) << "no zone passed during the video";
    for (int z = before + 1; z <= after; ++z) EXPECT_EQ(sim.bot().zoneReachedAt().count(z), 1u) << z;
    EXPECT_EQ(sim.bot().zoneRows().back().zone, after);
}

// A refused purchase puts up "Can't Purchase!": a player closes it (LATER)
// and goes on buying, so the bot does too.
TEST(BotRewards, ARefusedPurchaseIsPutAsideAndShoppingGoesOn) {
    using CC = ClickerCalculation;
    SimOptions options;
    options.noSkills = true;
    options.videoFill = 0;
    Simulation sim(options);
    std::string error;
    ASSERT_TRUE(sim.launch(error)) << error;
    while (sim.simulatedSeconds() < 5 * 60) sim.frame();
    EXPECT_FALSE(
        Resources::sharedManager()->checkResourceAvailable(resource::kCoins, CC::getNewVector("1", "60"), true));
    ASSERT_FALSE(AlertView::visibleAlerts().empty());
    const long long levels = sim.bot().levelsBought();
    const double refusedAt = sim.simulatedSeconds();
    while (sim.simulatedSeconds() < refusedAt + 5 * 60) sim.frame();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_GT(sim.bot().levelsBought(), levels);
}
