// The market's tab panels at the three phone sizes: what each shows keeps
// clear of its neighbours and of the window's edges.
#include <gtest/gtest.h>

#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "battle/ZoneNode.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"

namespace {

using render::expectApart;
using render::screenBox;

class MarketScreensTest : public PhoneSizeFixture {
protected:
    void SetUp() override {
        PhoneSizeFixture::SetUp();
        ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted(); }, 3.0)) << "the fight did not start";
        advance(0.5);
    }
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }
    void openTab(int id) {
        market()->setButton(id);
        advance(0.5);
    }
    float uiScale() const { return game()->screenContext().frame.scale; }
    void keepPictureOnFailure(const std::string& name) {
        if (HasFailure()) render::capture().saveForFailure(name + "-" + windowName({GetParam(), 0}));
    }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MarketScreensTest, phoneSizes(), windowName);

TEST_P(MarketScreensTest, TheHeroListsCoinPlateKeepsOffTheWindowsEdge) {
    openTab(ClickerMarket::kHeroList);
    engine::Node* plate = named("heroListScoreBar");
    ASSERT_NE(plate, nullptr);
    const float room = float(GetParam().width) - screenBox(plate).getMaxX();
    EXPECT_GE(room, 12 * uiScale()) << "the coin plate ends " << room << " px from the window's right edge";
    keepPictureOnFailure("hero-list");
}

// The selector sits in the band between the header and the list.
TEST_P(MarketScreensTest, TheHeroListsAmountSelectorKeepsOffTheHeaderAndTheFirstRow) {
    openTab(ClickerMarket::kHeroList);
    HeroList* list = HeroList::getInstance();
    ASSERT_NE(list, nullptr);
    engine::Node* selector = named("btnLevelAmount");
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(list->cellForDataIndex(0), nullptr);
    engine::Node* firstRow = list->cellForDataIndex(0)->getChildByName("bgHeroRow");
    ASSERT_NE(firstRow, nullptr);
    // The images' own boxes: the selector's caption box is larger than its text.
    const engine::Rect button = selector->getWorldBoundingBox();
    expectApart(button, "the amount selector", list->getTopBar()->getWorldBoundingBox(), "the HEROES header");
    expectApart(button, "the amount selector", firstRow->getWorldBoundingBox(), "the first hero row");
    keepPictureOnFailure("hero-list");
}

}  // namespace
