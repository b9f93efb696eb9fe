// The game's screens drawn headless, as the window shows them: the battle,
// the market with the hero tab up, an alert over everything.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "RenderCheck.h"
#include "engine/EventDispatcher.h"
#include "panels/AlertView.h"

namespace {

class GameRenderTest : public GameFixture {
protected:
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }
    // A tap at the centre of the topmost visible node of that name, then a second of frames.
    void tapNode(const std::string& name) {
        engine::Node* node = named(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = render::screenBox(node);
        gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()), 0);
        advance(1);
    }
};

TEST_F(GameRenderTest, TheBattleShowsItsStageCharactersAndControls) {
    advance(2);
    const render::Picture pic = render::capture();
    ASSERT_TRUE(pic.ok()) << pic.error;
    ASSERT_EQ(pic.width, 720);
    ASSERT_EQ(pic.height, 1280);
    EXPECT_GT(pic.whole().distinctColours, 200) << "a flat picture";
    EXPECT_GT(pic.whole().inked, 0.95) << "parts of the window are left black";

    // Share of its box each must cover at least (a label's box is wider than its text).
    const std::pair<const char*, double> shown[] = {{"hero", 0.1},       {"opponent", 0.1}, {"soundButton", 0.3},
                                                    {"coinPlate", 0.05}, {"tab202", 0.3},   {"tab207", 0.3},
                                                    {"hitPoints", 0.01}};
    for (const auto& [name, share] : shown) {
        SCOPED_TRACE(name);
        render::expectShownInItsBox(named(name), name, share);
    }
    // The hero fights on the left, the market's tabs line the bottom, the
    // sound toggle sits in the top-left corner.
    const engine::Rect hero = render::screenBox(named("hero"));
    const engine::Rect tabs = render::screenBox(named("tab202"));
    const engine::Rect sound = render::screenBox(named("soundButton"));
    EXPECT_LT(hero.getMidX(), 360);
    EXPECT_LT(tabs.getMaxY(), 200);
    EXPECT_LT(sound.getMaxX(), 120);
    EXPECT_GT(sound.getMinY(), 1150);
    if (HasFailure()) pic.saveForFailure("battle");
}

TEST_F(GameRenderTest, TheHeroTabRaisesTheHeroListOverTheBattle) {
    advance(2);
    const render::Picture battle = render::capture();
    tapNode("tab202");
    engine::Node* row = named("heroRow1001");
    ASSERT_NE(row, nullptr) << "the hero list did not open";
    const render::Picture list = render::capture();
    ASSERT_TRUE(list.ok()) << list.error;
    const std::pair<const char*, double> shown[] = {
        {"heroRow1001", 0.3}, {"heroPortrait", 0.3}, {"btnLevelUp", 0.3}, {"lblName", 0.01}, {"btnMarketClose", 0.3}};
    for (const auto& [name, share] : shown) {
        SCOPED_TRACE(name);
        render::expectShownInItsBox(named(name), name, share);
    }
    // The panel covers the fight between the tabs and the top bar.
    const engine::Rect middle(40, 400, 640, 400);
    EXPECT_GT(render::changedShare(battle, list, middle), 0.6) << "the battle still shows through the list";
    // The hero tab is now drawn as selected.
    const engine::Rect tab = render::screenBox(named("tab202"));
    EXPECT_GT(render::changedShare(battle, list, tab), 0.05) << "the hero tab does not show as selected";
    if (HasFailure()) list.saveForFailure("hero-list");
}

TEST_F(GameRenderTest, AnAlertDimsTheScreenAndShowsItsBoxOnTop) {
    advance(2);
    const render::Picture before = render::capture();
    AlertView* alert = AlertView::create("Can't Purchase!", "Not enough coins.", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->show();
    advance(0.2);
    const render::Picture after = render::capture();
    ASSERT_TRUE(after.ok()) << after.error;
    // Far from the box, everything is darkened to about half.
    const engine::Rect corner(0, 0, 720, 120);
    const render::RegionStats b = before.region(corner), a = after.region(corner);
    const double lumBefore = b.r + b.g + b.b, lumAfter = a.r + a.g + a.b;
    EXPECT_NEAR(lumAfter / lumBefore, 0.5, 0.1);
    // The box in the middle is bright and holds its title, message and the OK button.
    const render::RegionStats box = after.region({200, 560, 320, 160});
    EXPECT_GT(box.r + box.g + box.b, lumAfter * 1.5) << "no alert box in the middle";
    EXPECT_GT(box.distinctColours, 20) << "the box holds no text";
    if (HasFailure()) after.saveForFailure("alert");
}

}  // namespace
