// The tutorial's hand at the three phone sizes: over the whole of its tap
// animation it points at what the goal asks for and covers nothing the
// player must read or watch.
#include <gtest/gtest.h>

#include <string>

#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "panels/Goal.h"

class GoalHandTest : public PhoneSizeFixture {
protected:
    GoalHandTest() { tutorialDone = false; }
    void beforeLaunch() override {
        PhoneSizeFixture::beforeLaunch();
        // The first goal done: the second asks for the hero tab.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setIntegerForKey("GoalTutorialIndex", 1);
        engine::UserDefault::destroyInstance();
    }
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }
    // The hand's box at each tenth of a second over two of its taps.
    std::vector<engine::Rect> handBoxes() {
        std::vector<engine::Rect> boxes;
        for (int i = 0; i < 20; ++i) {
            advance(0.1);
            if (engine::Node* hand = named("goalPointer")) boxes.push_back(render::screenBox(hand));
        }
        return boxes;
    }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, GoalHandTest, phoneSizes(), windowName);

TEST_P(GoalHandTest, TheSecondGoalsHandPointsAtTheHeroTabAndCoversNeitherItsCaptionNorTheManaBar) {
    startBattle();
    advance(0.2);
    ASSERT_EQ(Goal::sharedManager()->getCurrentGoal(), 2);
    engine::Node* tab = named("tab202");
    engine::Node* mana = named("manaBar");
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(mana, nullptr);
    engine::Node* caption = tab->getChildByName("lblTab");
    ASSERT_NE(caption, nullptr);
    const engine::Rect tabBox = render::screenBox(tab), captionBox = render::screenBox(caption),
                       manaBox = render::screenBox(mana);
    SCOPED_TRACE("mana bar from y " + std::to_string(manaBox.getMinY()) + ", caption up to y " +
                 std::to_string(captionBox.getMaxY()));
    const std::vector<engine::Rect> boxes = handBoxes();
    ASSERT_FALSE(boxes.empty());
    for (const engine::Rect& hand : boxes) {
        SCOPED_TRACE("hand " + std::to_string(hand.getMinX()) + "," + std::to_string(hand.getMinY()) + " " +
                     std::to_string(hand.size.width) + "x" + std::to_string(hand.size.height));
        EXPECT_TRUE(hand.intersectsRect(tabBox)) << "the hand points at the hero tab";
        EXPECT_FALSE(hand.intersectsRect(captionBox)) << "the hand covers the HEROES caption";
        EXPECT_FALSE(hand.intersectsRect(manaBox)) << "the hand covers the mana bar";
    }
}
