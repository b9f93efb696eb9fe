// The market's tab panels at the three phone sizes: what each shows keeps
// clear of its neighbours and of the window's edges.
#include <gtest/gtest.h>

#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "battle/ZoneNode.h"
#include "panels/ClickerMarket.h"

namespace {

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

}  // namespace
