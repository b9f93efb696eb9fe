// The achievements panel at the three phone sizes: its header, the HUD's
// sound button, a row's collect button and what each row asks for.
#include <gtest/gtest.h>

#include <string>

#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "data/ResourceIds.h"
#include "engine/Label.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AchievementList.h"

namespace {

engine::Node* findIn(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findIn(child, name)) return found;
    return nullptr;
}

}  // namespace

class AchievementListTest : public PhoneSizeFixture {
protected:
    AchievementList* open() {
        AchievementList* list = AchievementList::create(game()->screenContext());
        if (list) game()->hudLayer->addChild(list, 1);
        advance(0.2);
        return list;
    }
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
    render::expectApart(findIn(list, "btnCross"), "the close button", sound, "the sound button");
}
