// The bot on the sim's host (every video load fills, a video lasts 30 s): it
// takes both video offers over the battle in turn, visits the store for its
// free bucks, and after a restart an hour later collects the offline
// earnings, doubled through a video, before it fights on.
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
#include "panels/OfflineEarning.h"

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
