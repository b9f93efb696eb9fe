// The achievements panel at the three phone sizes: its header, the HUD's
// sound button, a row's collect button and what each row asks for.
#include <gtest/gtest.h>

#include <string>

#include "NodeSearch.h"
#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "data/AchievementData.h"
#include "data/DBAchievementInfo.h"
#include "data/DBMyAchieve.h"
#include "engine/Label.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AchievementList.h"

// Runs each test once per phone size: start a battle, open the achievements panel, find nodes by
// name and compare their boxes on screen or their texts. The battle comes first because open()
// hangs the panel on the game's HUD layer. A test that needs a certain achievement state sets it
// before opening the panel.
class AchievementListTest : public PhoneSizeFixture {
protected:
    // Returns null when the panel could not be created, so callers assert on it before searching
    // inside. The short advance lets the game run on before anything is measured.
    AchievementList* open() {
        AchievementList* list = AchievementList::create(game()->screenContext());
        if (list) game()->hudLayer->addChild(list, 1);
        advance(0.2);
        return list;
    }
    // Searches the whole running scene, not just the panel, and finds only visible nodes, so it
    // also reaches what the HUD shows.
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AchievementListTest, phoneSizes(), windowName);

TEST_P(AchievementListTest, TheSoundButtonKeepsItsCornerBesideTheHeader) {
    startBattle();
    AchievementList* list = open();
    ASSERT_NE(list, nullptr);
    engine::Node* sound = named("soundButton");
    ASSERT_NE(sound, nullptr);
    render::expectApart(sound, "the sound button", list->getTopBar(), "the header");
    render::expectApart(findNamed(list, "btnCross"), "the close button", sound, "the sound button");
}

TEST_P(AchievementListTest, AWaitingRewardsButtonSaysCollectAndShowsTheRewardInsideIt) {
    startBattle();
    // Pocket Money's first step reached, its reward not yet collected.
    AchievementData* pocket = nullptr;
    for (AchievementData* a : game()->achievementList)
        if (a && a->info && a->info->achieveId == 7001) pocket = a;
    ASSERT_NE(pocket, nullptr);
    // Five steps separated by semicolons, the first set to 1. The status is stored and refreshed
    // before open(), so the panel opens on the new state.
    pocket->myAchieve->achieveStatus = "1;0;0;0;0";
    pocket->myAchieve->updateDatabase();
    pocket->updateAchieveStatus();
    AchievementList* list = open();
    ASSERT_NE(list, nullptr);
    engine::Node* row = findNamed(list, "achievementRow7001");
    ASSERT_NE(row, nullptr);
    engine::Node* button = findNamed(row, "btnRewardCollect");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isShownOnScreen()) << "Pocket Money's first step waits";
    const engine::Rect box = render::screenBox(button);
    auto* caption = dynamic_cast<engine::Label*>(findNamed(row, "lblCollect"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "COLLECT");
    for (engine::Node* part :
         {findNamed(row, "lblCollect"), findNamed(row, "btnScoreBarBack"), findNamed(row, "lblAmountResource")}) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->isShownOnScreen()) << part->getName();
        const engine::Rect inner = render::screenBox(part);
        // Screen boxes are upright rectangles, so two opposite corners inside the button mean the
        // whole part is inside.
        EXPECT_TRUE(box.containsPoint({inner.getMinX(), inner.getMinY()}) &&
                    box.containsPoint({inner.getMaxX(), inner.getMaxY()}))
            << part->getName() << " is not inside the collect button";
    }
    // Lying inside the same button does not keep two parts from covering each other, hence this
    // separate check.
    render::expectApart(findNamed(row, "lblCollect"), "the caption", findNamed(row, "lblAmountResource"), "the reward");
}

TEST_P(AchievementListTest, EachRowSaysWhatItAsksForAndHowFarThePlayerIs) {
    startBattle();
    AchievementList* list = open();
    ASSERT_NE(list, nullptr);
    // The trace adds the achievement id to a failure message, which would otherwise not tell the
    // two passes apart.
    for (int id : {7001, 7002}) {
        SCOPED_TRACE(id);
        engine::Node* row = findNamed(list, "achievementRow" + std::to_string(id));
        ASSERT_NE(row, nullptr);
        const AchievementData* a = nullptr;
        for (const AchievementData* each : game()->achievementList)
            if (each && each->info && each->info->achieveId == id) a = each;
        ASSERT_NE(a, nullptr);
        auto* asks = dynamic_cast<engine::Label*>(findNamed(row, "lblAsks"));
        // The cast gives null both for a missing node and for one that is not a label; the asserts
        // below stop the test in either case.
        auto* progress = dynamic_cast<engine::Label*>(findNamed(row, "lblProgress"));
        ASSERT_NE(asks, nullptr);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(asks->getString(), a->info->achieveText);
        EXPECT_TRUE(asks->isShownOnScreen());
        render::expectApart(asks, "what it asks", findNamed(row, "lblTitle"), "the title");
        render::expectApart(asks, "what it asks", findNamed(row, "imgProgressBar"), "the bar");
        // "current / first target" on the bar, inside it.
        EXPECT_NE(progress->getString().find(" / " + ClickerCalculation::getAbbreviationForValue(
                                                         ClickerCalculation::getValueForText(a->targets[0]))),
                  std::string::npos)
            << progress->getString();
        // Only the left and right ends of the text are tested, at its middle height, so letters
        // taller than the bar do not fail this.
        const engine::Rect bar = render::screenBox(findNamed(row, "imgProgressBar")),
                           text = render::screenBox(progress);
        EXPECT_TRUE(bar.containsPoint({text.getMinX(), text.getMidY()}) &&
                    bar.containsPoint({text.getMaxX(), text.getMidY()}));
    }
}
