// The game's screens drawn headless, as the window shows them: the battle,
// the market with the hero tab up, an alert over everything; and, at three
// phone sizes, the battle screen's elements each in sight, on screen and clear
// of the others: boosts, the boss fight under a raised market, farming after
// a lost boss, floating damage, the hero and upgrade lists, the HUD's buttons
// while a panel is open.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "battle/SpineObject.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/DBUpgrade.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "engine/EventDispatcher.h"
#include "engine/TableView.h"
#include "engine/TableViewCell.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/HeroSoulPanel.h"
#include "panels/HeroUpgradeList.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillButton.h"
#include "panels/SkillList.h"
#include "platform/FakeHost.h"

namespace {

// These tests run in a 720 by 1280 window, so their rectangles are plain window pixels, with y
// growing upwards: the tabs must end below 200 and the sound toggle must start above 1150.
class GameRenderTest : public GameFixture {
protected:
    // Searches the running scene again at each call, so after a tap it finds what is on show by
    // then. tapNode asserts on the result because a name that is not in sight gives null.
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }
    // A tap at the centre of the topmost visible node of that name, then a second of frames.
    void tapNode(const std::string& name) {
        engine::Node* node = named(name);
        // A failed ASSERT leaves this helper but not the test that called it. Callers therefore
        // check what the tap should have opened, as the hero tab test does with heroRow1001.
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = render::screenBox(node);
        gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()), 0);
        advance(1);
    }
};

TEST_F(GameRenderTest, TheBattleShowsItsStageCharactersAndControls) {
    advance(2);
    // One picture serves the whole-window checks and is the one saved on failure, so the saved
    // file shows the frame those numbers came from. ok() is asserted before its size and
    // statistics are read.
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
    // SCOPED_TRACE puts the element's name into any failure raised inside the loop; without it,
    // seven elements would fail from the same place.
    for (const auto& [name, share] : shown) {
        SCOPED_TRACE(name);
        render::expectShownInItsBox(named(name), name, share);
    }
    // The hero fights on the left, the market's tabs line the bottom, the
    // sound toggle sits in the top-left corner.
    const engine::Rect hero = render::screenBox(named("hero"));
    const engine::Rect tabs = render::screenBox(named("tab202"));
    const engine::Rect sound = render::screenBox(named("soundButton"));
    // 360 is half of the 720 pixel width, so the hero's centre has to lie in the left half.
    EXPECT_LT(hero.getMidX(), 360);
    EXPECT_LT(tabs.getMaxY(), 200);
    EXPECT_LT(sound.getMaxX(), 120);
    EXPECT_GT(sound.getMinY(), 1150);
    if (HasFailure()) pic.saveForFailure("battle");
}

TEST_F(GameRenderTest, TheHeroTabRaisesTheHeroListOverTheBattle) {
    advance(2);
    // The reference picture must be taken before the tap: the checks below measure how much of a
    // region differs between it and the picture with the list up.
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
    // The rectangle spans x 40 to 680 and y 400 to 800. More than 60 percent of it must differ
    // from the battle; the slack allows for pixels that happen to match in both pictures.
    EXPECT_GT(render::changedShare(battle, list, middle), 0.6) << "the battle still shows through the list";
    // The hero tab is now drawn as selected.
    const engine::Rect tab = render::screenBox(named("tab202"));
    // The tab's box is read once, after the tap, and applied to both pictures. A low bar of 5
    // percent is enough here, since the tab stays in place and just its look changes.
    EXPECT_GT(render::changedShare(battle, list, tab), 0.05) << "the hero tab does not show as selected";
    if (HasFailure()) list.saveForFailure("hero-list");
}

TEST_F(GameRenderTest, AnAlertDimsTheScreenAndShowsItsBoxOnTop) {
    advance(2);
    const render::Picture before = render::capture();
    AlertView* alert = AlertView::create(game()->screenContext(), "Can't Purchase!", "Not enough coins.", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->show();
    advance(0.2);
    const render::Picture after = render::capture();
    ASSERT_TRUE(after.ok()) << after.error;
    // Far from the box, everything is darkened to about half.
    const engine::Rect corner(0, 0, 720, 120);
    const render::RegionStats b = before.region(corner), a = after.region(corner);
    // Brightness is the sum of the three channels of a region's statistics. With 300 before the
    // alert, the strip must come out between 120 and 180 to count as dimmed to about half.
    const double lumBefore = b.r + b.g + b.b, lumAfter = a.r + a.g + a.b;
    EXPECT_NEAR(lumAfter / lumBefore, 0.5, 0.1);
    // The box in the middle is bright and holds its title, message and the OK button.
    const render::RegionStats box = after.region({200, 560, 320, 160});
    // The region runs from 200 to 520 across and 560 to 720 up, centred on the window's middle at
    // (360, 640). It is judged against the dimmed strip: if that reads 150, the box must exceed
    // 225.
    EXPECT_GT(box.r + box.g + box.b, lumAfter * 1.5) << "no alert box in the middle";
    EXPECT_GT(box.distinctColours, 20) << "the box holds no text";
    if (HasFailure()) after.saveForFailure("alert");
}

}  // namespace

// ---------------------------------------------------------------- three phone sizes

namespace {

using render::expectApart;
using render::expectOnScreen;
using render::expectShownInItsBox;
using render::screenBox;

// Looks at direct children alone and returns the first sprite whose texture path equals the given
// one exactly, so callers pass the full asset path, folder included. Null when there is none.
engine::Sprite* spriteWithImage(engine::Node* parent, const std::string& image) {
    for (engine::Node* child : parent->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getTextureFile() == image)
            return sprite;
    return nullptr;
}

// Every text drawn on a card lies on it: labels of their text's size, and the
// text of a label with a fixed box (centred in it).
void expectTextsOnCard(engine::Node* card, const std::string& what) {
    // The card and its labels are both measured in world coordinates, so labels nested at any
    // depth can be compared with the card directly.
    const engine::Rect box = card->getWorldBoundingBox();
    // Held in a std::function because the lambda has to call itself by name. It captures by
    // reference, which is fine as it does not outlive this call.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            // Skipping a hidden child also skips everything below it, since the recursive call
            // comes later in the loop. Texts inside a hidden group are not judged.
            if (!child->isVisible()) continue;
            if (auto* label = dynamic_cast<engine::Label*>(child); label && !label->getString().empty()) {
                engine::Rect text = label->getWorldBoundingBox();
                // A width above zero marks a label with a fixed box, whose bounding box says
                // nothing about how far the text reaches. Without a fixed width the label's own
                // box is used as it is.
                if (label->getDimensions().width > 0) {
                    // A fixed box: the text, measured alone, centred in it.
                    const engine::Size alone =
                        StorePanel::createLabel(label->getString(), label->getFontSize())->getContentSize();
                    // The label's drawn scale, recovered as world size over own size; the floor of
                    // 1 prevents a division by zero. A label 200 wide that is drawn 100 wide gives
                    // 0.5, so text measuring 120 alone counts as 60 wide around the same centre.
                    const float sx = text.size.width / std::max(1.0f, label->getContentSize().width);
                    const float sy = text.size.height / std::max(1.0f, label->getContentSize().height);
                    text = engine::Rect(text.getMidX() - alone.width * sx / 2, text.getMidY() - alone.height * sy / 2,
                                        alone.width * sx, alone.height * sy);
                }
                // Both rectangles are upright, so the text lies wholly on the card exactly when
                // its lower left and upper right corners do.
                EXPECT_TRUE(box.containsPoint(text.origin) &&
                            box.containsPoint(engine::Vec2(text.getMaxX(), text.getMaxY())))
                    << what << ": \"" << label->getString() << "\" (" << text.origin.x << ", " << text.origin.y << ", "
                    << text.size.width << " x " << text.size.height << ") runs off its card (" << box.origin.x << ", "
                    << box.origin.y << ", " << box.size.width << " x " << box.size.height << ")";
            }
            // The walk goes on below labels too, and deeper texts are still held against the outer
            // card, not against their own parent.
            walk(child);
        }
    };
    walk(card);
}

// Takes the first direct child that is a label, whether or not it is visible, and null if there is
// none. For the boost icons this is the countdown.
engine::Label* firstLabel(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    return nullptr;
}

}  // namespace

// Runs each of its tests once per phone size. Most tests begin with restartWith, whose callback
// writes the saved state or settings that the restarted game should come up with. Positions are
// compared between nodes or with the window's size, not with fixed pixels as in GameRenderTest.
class BattleScreenRenderTest : public PhoneSizeFixture {
protected:
    engine::UserDefault* settings() const { return engine::UserDefault::getInstance(); }
    engine::Node* named(const std::string& name) { return render::findVisible(runningScene(), name); }

    // Taps through real window coordinates, so whatever lies on top at that point gets the touch;
    // the sound toggle test depends on this. A null node fails here, but the calling test carries
    // on.
    void tapCentre(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = screenBox(node);
        gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()), 0);
    }
    // Finds the tab by its tag, not by its position in the row. An id that has no button taps
    // nothing, so tests check the resulting panel. The half second gives the market time to settle
    // before anything is measured.
    void openTab(int id) {
        for (auto* item : market()->getTabButtons())
            if (item->getTag() == id) tapCentre(item);
        advance(0.5);
    }
    // Calls the close handler directly instead of tapping, so it works even when the test is not
    // about the close button being reachable.
    void closeMarket() {
        market()->crossCallBack(nullptr);
        advance(0.5);
    }
    // Replaces the balance instead of adding to it. A number is stored as two texts, amount and
    // exponent; a parsed value with a single part gets the exponent "0", so that the exponent of
    // the previous balance does not remain.
    void setCoins(const std::string& amount) {
        DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resource::kCoins);
        const BigNumber v = ClickerCalculation::getValueForText(amount);
        row->amount = v[0];
        row->amountExp = v.size() > 1 ? v[1] : "0";
        row->updateDatabase();
    }
    // Each is in sight and wholly on screen.
    void expectInSight(const std::vector<std::pair<std::string, engine::Node*>>& elements, double share = 0.05) {
        // One share applies to the whole list, so elements that fill very little of their box,
        // such as the hit-point label, are checked separately with a smaller share.
        for (const auto& [what, node] : elements) {
            SCOPED_TRACE(what);
            expectShownInItsBox(node, what, share);
            expectOnScreen(node, what);
        }
    }
    // Belongs at the end of a test: the picture is captured at the call and shows the window as it
    // is then. HasFailure covers all failures so far in the test, not just the latest check. The
    // window's name in the file name keeps the sizes from overwriting one another.
    void keepPictureOnFailure(const std::string& name) {
        if (HasFailure()) render::capture().saveForFailure(name + "-" + windowName({GetParam(), 0}));
    }
};

// Runs every TEST_P of this fixture at each size from phoneSizes(); a new TEST_P on the fixture
// joins without further registration. windowName makes the test names, and keepPictureOnFailure
// uses the same function for its files.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, BattleScreenRenderTest, phoneSizes(), windowName);

TEST_P(BattleScreenRenderTest, TheBattleShowsEachElementOnScreenAndClearOfTheOthers) {
    restartWith([] {});
    ZoneNode* b = battle();
    // Asserted first because the waiting opponent is measured twice below, once for being in sight
    // and once against the current opponent.
    ASSERT_NE(b->cast().nextOpponent(), nullptr);
    expectInSight({{"hero", b->getHero()},
                   {"opponent", b->getOpponent()},
                   {"waiting opponent", b->cast().nextOpponent()},
                   {"sound toggle", named("soundButton")},
                   {"coin plate", named("coinPlate")},
                   {"hit-point bar", b->hitPointBar().bar()},
                   {"zone label", named("currentZone")},
                   {"next zone label", named("nextZone")},
                   {"mana bar", named("manaBar")},
                   {"prestige tab", named("tab205")},
                   {"store tab", named("tab207")}});
    // A right-aligned label's box is wider than its text.
    expectShownInItsBox(b->hitPointBar().label(), "hit points", 0.01);
    expectOnScreen(b->hitPointBar().label(), "hit points");
    // The waiting opponent stands beside the current one, not over it.
    expectApart(b->cast().nextOpponent(), "waiting opponent", b->getOpponent(), "opponent");
    // The union starts from a real tab, not from an empty rectangle, which would stretch the
    // result to the origin. It needs at least one tab, as front() on an empty list is undefined.
    engine::Rect tabs = screenBox(market()->getTabButtons().front());
    for (auto* tab : market()->getTabButtons()) tabs = tabs.unionWithRect(screenBox(tab));
    const std::pair<const char*, engine::Rect> hud[] = {
        {"sound toggle", screenBox(named("soundButton"))}, {"zone label", screenBox(named("currentZone"))},
        {"coin plate", screenBox(named("coinPlate"))},     {"hit-point bar", screenBox(b->hitPointBar().bar())},
        {"mana bar", screenBox(named("manaBar"))},         {"tabs", tabs}};
    // Starting j at i + 1 compares each pair once and nothing with itself: six areas give 15
    // comparisons. The tabs count as one area, so neighbouring tabs may touch.
    for (size_t i = 0; i < std::size(hud); ++i)
        for (size_t j = i + 1; j < std::size(hud); ++j)
            expectApart(hud[i].second, hud[i].first, hud[j].second, hud[j].first);
    keepPictureOnFailure("battle");
}

TEST_P(BattleScreenRenderTest, BoostsShowAboveTheStageWithTheirCountdownsInSight) {
    restartWith([this] {
        // Zone 2, so that going back to zone 1 rebuilds the stage with other tiles.
        DBZone::updateZoneData(2);
        // The time is read once, so the three boosts are dated from the same moment: one just
        // started, one 100 seconds old and one 10 seconds old.
        const int now = GameApp::getTime();
        settings()->setIntegerForKey("AutoTapper", now);
        settings()->setIntegerForKey("Magnet", now - 100);  // "13m 20s": wider than its icon
        settings()->setIntegerForKey("CoinsDoubleFor5Min", now - 10);
    });
    // Run once after the restart and once after the stage is rebuilt. It asks battle() for the
    // icons each time because a rebuild may replace the nodes. An ASSERT in here ends this run of
    // the lambda, not the whole test.
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<engine::Rect> shown;
        for (const char* name : {"autoTapper", "magnet", "doubleCoins"}) {
            SCOPED_TRACE(name);
            engine::Node* icon = battle()->getChildByName(name);
            ASSERT_NE(icon, nullptr) << "no icon";
            // The countdown is looked up as the icon's own child and measured by itself, since the
            // icon's art and its countdown must not overlap either.
            engine::Label* countdown = firstLabel(icon);
            ASSERT_NE(countdown, nullptr) << "no countdown";
            expectShownInItsBox(icon, name, 0.2);
            expectOnScreen(countdown, std::string(name) + " countdown");
            // The countdown does not lie on its icon's art (the "x2" of double coins).
            expectApart(screenBox(countdown), "countdown", icon->getWorldBoundingBox(), "its icon", 1);
            // shown holds the icons already passed, so each new icon is compared with those before
            // it: none, then one, then two, which covers all three pairs.
            for (const engine::Rect& other : shown) expectApart(screenBox(icon), name, other, "another boost");
            shown.push_back(screenBox(icon));
            for (const auto& [what, node] : std::initializer_list<std::pair<const char*, engine::Node*>>{
                     {"hero", battle()->getHero()}, {"coin plate", named("coinPlate")}, {"tabs", named("tab202")}})
                expectApart(icon, name, node, what);
        }
        engine::Node* hand = battle()->getChildByName("animTutorial");
        ASSERT_NE(hand, nullptr);
        expectShownInItsBox(hand, "auto tapper's hand", 0.05);
        // A find result of 0 means that the text begins with "13m". With 13m 20s left at the
        // restart, that stays true for about 20 seconds of game time, which leaves room for the
        // 1.5 seconds advanced before the second run.
        EXPECT_EQ(firstLabel(battle()->getChildByName("magnet"))->getString().find("13m"), 0u);
    };
    check("after a restart");
    battle()->resetZoneData();
    battle()->reloadStage();
    advance(1.5);
    // Going from zone 2 to zone 1 is what makes the second run worthwhile. If the zone had not
    // changed, the same checks would pass again on the old stage and prove nothing.
    ASSERT_EQ(battle()->getZoneId(), 1);
    check("after a zone change rebuilt the stage");
    keepPictureOnFailure("boosts");
}

TEST_P(BattleScreenRenderTest, TheRaisedMarketLeavesTheBossFightInSight) {
    // Saved index 9 brings the game up in the boss fight, as the next line asserts; index 8, used
    // further down, is the opponent just before it.
    restartWith([] { DBZone::updateOpponentIndex(9); });
    ASSERT_TRUE(battle()->isBossFightRunning());
    // Counts the tabs that were really checked. Tabs without a panel are skipped, so without the
    // count the loop could pass by skipping all of them.
    int shown = 0;
    for (engine::MenuItemSprite* tab : market()->getTabButtons()) {
        const int id = tab->getTag();
        openTab(id);
        StorePanel* panel = market()->getCurrentPanel();
        if (!panel) continue;  // a tab whose panel is not built
        ++shown;
        SCOPED_TRACE("tab " + std::to_string(id));
        engine::Node* close = named("btnMarketClose");
        expectShownInItsBox(battle()->hitPointBar().label(), "hit points", 0.01);
        expectShownInItsBox(battle()->bossControls().timeLabel(), "boss countdown", 0.1);
        expectInSight({{"hit-point bar", battle()->hitPointBar().bar()},
                       {"leave button", battle()->bossControls().leaveButton()},
                       {"market close button", close}},
                      0.2);
        // Gathers the parts of the raised market that could cover the fight. The header and the
        // background are added when the panel has them, as either may be null, while the market's
        // own background and close button are in the list for each tab.
        std::vector<std::pair<const char*, engine::Node*>> covers = {{"the market", named("marketBackground")},
                                                                     {"close button", close}};
        if (panel->getTopBar()) {
            expectShownInItsBox(panel->getTopBar(), "panel header", 0.2);
            covers.push_back({"panel header", panel->getTopBar()});
        }
        if (panel->getBackground()) covers.push_back({"panel background", panel->getBackground()});
        // Each cover is held against the three things a player needs in a boss fight: the
        // hit-point bar, the countdown and the leave button.
        for (const auto& [what, cover] : covers) {
            expectApart(cover, what, battle()->hitPointBar().bar(), "hit-point bar");
            expectApart(cover, what, battle()->bossControls().timeLabel(), "boss countdown");
            expectApart(cover, what, battle()->bossControls().leaveButton(), "leave button");
        }
        // Called inside the loop, with the tab still open, so the picture shows that tab's panel.
        // Once a tab has failed, the tabs after it are saved as well, because HasFailure stays
        // true for the rest of the test.
        keepPictureOnFailure("boss-market-" + std::to_string(id));
    }
    EXPECT_GE(shown, 2) << "the hero and skill tabs at least have their panels";

    // After the boss is lost the fight button takes the leave button's place.
    closeMarket();
    // Invokes the leave button's handler directly, which ends the boss fight and puts the battle
    // into its farming state, the state the next test asserts after the same call.
    battle()->leaveUsCallBack(nullptr);
    advance(0.5);
    openTab(ClickerMarket::kHeroList);
    expectInSight({{"fight button", battle()->getFightButton()}, {"market close button", named("btnMarketClose")}},
                  0.2);
    expectApart(named("btnMarketClose"), "market close button", battle()->getFightButton(), "fight button");
    keepPictureOnFailure("farming-market");
}

TEST_P(BattleScreenRenderTest, AfterALostBossTheFarmedSlotAndTheWaitingBossShow) {
    restartWith([] { DBZone::updateOpponentIndex(9); });
    battle()->leaveUsCallBack(nullptr);
    advance(0.5);
    // The marker checks below hold for farming alone, so the state is asserted before any marker
    // is read.
    ASSERT_EQ(battle()->getStateName(), "farming");
    ZoneNode* b = battle();
    // The farmed slot shows both markers: the current one over the complete one, which rims it.
    expectShownInItsBox(b->progressBar().activeMarkers()[8], "current-slot marker", 0.2);
    // Slot 8 is the one before the boss at index 9. The current marker lies over the complete one
    // and leaves just a rim of it in sight, hence 0.05 here against 0.2 for the marker on top.
    expectShownInItsBox(b->progressBar().completeMarkers()[8], "complete marker of the farmed slot", 0.05);
    // The boss waits on screen, clear of the fight button and the farmed opponent.
    ASSERT_NE(b->cast().nextOpponent(), nullptr);
    expectInSight({{"waiting boss", b->cast().nextOpponent()}, {"fight button", b->getFightButton()}});
    expectApart(b->cast().nextOpponent(), "waiting boss", b->getFightButton(), "fight button");
    expectApart(b->cast().nextOpponent(), "waiting boss", b->getOpponent(), "farmed opponent");
    keepPictureOnFailure("farming");
}

TEST_P(BattleScreenRenderTest, TheBossStandsClearOfTheHeroWhereItWalksIn) {
    // The boss walks in from its waiting place after the opponent before it
    // falls, and stands where it is fought without a jump at the end.
    restartWith([] { DBZone::updateOpponentIndex(8); });
    ZoneNode* b = battle();
    // The condition also drives the fight: each time it is evaluated it taps once, until the
    // opponent at index 8 has fallen and the boss counts as alive. It gives up after 60 seconds.
    ASSERT_TRUE(runUntil(
        [&] {
            b->tapOnBattle();
            return b->isBossFightRunning() && b->getOpponentState() == ZoneNode::kOpponentAlive;
        },
        60.0));
    // Measured at once, before the three seconds below, so that it records where the walk ended.
    // The later comparison uses the horizontal centre alone, with a pixel of tolerance, so a
    // change of height in the idle pose does not count as a jump.
    const engine::Rect walkedIn = screenBox(b->getOpponent());
    // The hero back in its idle pose (an attack's thrust reaches the opponent, as it should).
    advance(3.0);
    expectApart(b->getHero(), "hero", b->getOpponent(), "boss");
    const engine::Rect standing = screenBox(b->getOpponent());
    EXPECT_NEAR(walkedIn.getMidX(), standing.getMidX(), 1.0f) << "the boss moved after its walk";
    keepPictureOnFailure("boss-and-hero");
}

TEST_P(BattleScreenRenderTest, TheNextOpponentStandsClearOfTheHeroFromTheFrameItArrives) {
    // The hero runs up while the next opponent walks in, and the new opponent
    // flinches as it appears: neither may carry one into the other. Only an
    // attack reaches the opponent.
    restartWith([] {});
    ZoneNode* b = battle();
    // Remembers the starting index so that the tapping stops as soon as the next opponent takes
    // over. A further tap would send the hero into an attack, during which the distance is not
    // checked.
    const int first = b->getOpponentIndex();
    ASSERT_TRUE(runUntil(
        [&] {
            if (b->getOpponentIndex() == first) b->tapOnBattle();
            return b->getOpponentIndex() != first && b->getOpponentState() == ZoneNode::kOpponentAlive;
        },
        30.0));
    // 90 frames at 1/60 second watch the first 1.5 seconds after the arrival. Stopping at the
    // first failure avoids a message for each later frame and leaves the saved picture one frame
    // after the one that failed.
    for (int frame = 0; frame < 90 && !HasFailure(); ++frame) {
        // An attack is meant to reach the opponent, so those frames are left out; in all the
        // others the two boxes must stay apart.
        if (b->cast().heroState() != BattleCast::kHeroAttacking)
            expectApart(b->getHero(), "hero", b->getOpponent(), "opponent");
        advance(1.0 / 60);
    }
    keepPictureOnFailure("next-opponent-arrives");
}

TEST_P(BattleScreenRenderTest, FloatingDamageNumbersStayBelowTheCoinCount) {
    restartWith([] {});
    const engine::Rect coins = screenBox(named("coinPlate"));
    // Set once a visible number has been seen. The height check sits inside a loop that may find
    // no labels, so without this flag a battle that shows no damage at all would pass.
    bool flew = false;
    for (int tap = 0; tap < 3; ++tap) {
        gamefixture::tapAt(engine::Vec2(float(windowWidth) / 2, float(windowHeight) / 2), 0);
        // Follows the numbers frame by frame for a second after each tap; a longer step could miss
        // the few frames in which a number reaches its highest point.
        for (int frame = 0; frame < 60; ++frame) {
            advance(1.0 / 60);
            for (engine::Label* number : battle()->floatingNumbers().labels()) {
                if (!number->isVisible()) continue;
                flew = true;
                // With y growing upwards, a number stays below the plate when its top edge is not
                // above the plate's bottom edge. The half pixel absorbs rounding.
                ASSERT_LE(number->getWorldBoundingBox().getMaxY(), coins.getMinY() + 0.5f)
                    << "a damage number at y " << number->getPositionY() << " passes over the coin count";
            }
        }
    }
    EXPECT_TRUE(flew) << "no damage number rose";
}

TEST_P(BattleScreenRenderTest, AnUnaffordableLevelUpReadsDifferentFromAnAffordableOne) {
    restartWith([] {});
    setCoins("1e40");  // every hero affordable: the list reveals them all
    openTab(ClickerMarket::kHeroList);
    HeroList* list = HeroList::getInstance();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->getVisibleRows(), 2);
    // Coins for the first hero only; the latest revealed one (row 1) costs more.
    const int expensive = list->dataIndexForRow(1);
    // Sets the balance to exactly the first hero's price, which is just enough for that hero and
    // the least that keeps the button affordable.
    setCoins(ClickerCalculation::getTextForValue(list->getUpdatePrice(game()->heroList[0])));
    // Guards the premise of the comparison: if the second hero could be paid for as well, both
    // buttons would look alike for a good reason.
    ASSERT_FALSE(Resources::sharedManager()->checkResourceAvailable(
        resource::kCoins, list->getUpdatePrice(game()->heroList[size_t(expensive)]), false));
    advance(0.5);
    auto* affordable = list->cellForDataIndex(0)->getChildByName<ScrollableButton*>("btnLevelUp");
    auto* unaffordable = list->cellForDataIndex(expensive)->getChildByName<ScrollableButton*>("btnLevelUp");
    ASSERT_NE(affordable, nullptr);
    ASSERT_NE(unaffordable, nullptr);
    const render::Picture pic = render::capture();
    ASSERT_TRUE(pic.ok()) << pic.error;
    // The plain face of each button, below its caption and price.
    auto face = [](engine::Node* button) {
        const engine::Rect box = button->getWorldBoundingBox();
        return engine::Rect(box.getMinX() + box.size.width * 0.2f, box.getMinY() + box.size.height * 0.15f,
                            box.size.width * 0.6f, box.size.height * 0.15f);
    };
    const render::RegionStats a = pic.region(face(affordable)), u = pic.region(face(unaffordable));
    // Straight-line distance between the two colours. A difference of 50 in each channel gives
    // about 87 and passes the limit of 80; 46 in each gives just under 80 and fails.
    const double distance =
        std::sqrt((a.r - u.r) * (a.r - u.r) + (a.g - u.g) * (a.g - u.g) + (a.b - u.b) * (a.b - u.b));
    EXPECT_GT(distance, 80) << "an unaffordable LVL UP looks almost like an affordable one: (" << u.r << ", " << u.g
                            << ", " << u.b << ") against (" << a.r << ", " << a.g << ", " << a.b << ")";
    // The distance has no direction, so this second check makes sure that the unaffordable button
    // is the darker of the two.
    EXPECT_LT(u.r + u.g + u.b, a.r + a.g + a.b) << "an unaffordable LVL UP is not the darker";
    if (HasFailure()) pic.saveForFailure("level-up-" + windowName({GetParam(), 0}));
}

TEST_P(BattleScreenRenderTest, UpgradeBuyButtonsStayOnTheirCards) {
    restartWith([] {});
    game()->heroList[0]->myHero->myHeroLevel = 1000;  // every upgrade unlocked, none bought
    // Has to be set before the panel is loaded: loadStorePanel receives just the kind of panel,
    // and the hero comes from this index.
    game()->selectedHeroIndex = 0;
    ZoneHud::sharedManager()->loadStorePanel(ZoneHud::kHeroUpgradePanel);
    advance(0.5);
    HeroUpgradeList* panel = nullptr;
    for (engine::Node* child : ZoneHud::sharedManager()->getChildren())
        if (auto* p = dynamic_cast<HeroUpgradeList*>(child)) panel = p;
    ASSERT_NE(panel, nullptr);
    // The visible part of the table. Rows whose card has its centre outside it are scrolled out of
    // sight and are skipped.
    const engine::Rect shown = screenBox(panel->getTable());
    int checked = 0;
    for (long row = 0; row < panel->numberOfCellsInTableView(panel->getTable()); ++row) {
        engine::TableViewCell* cell = panel->getTable()->cellAtIndex(row);
        // A row can lack a cell, the buy group or the button, so each step is tested before the
        // next is taken. Rows without a buy button or card are passed over.
        engine::Node* buy = cell && cell->getChildByName("nodeBuy")
                                ? cell->getChildByName("nodeBuy")->getChildByName("btnBuy")
                                : nullptr;
        engine::Sprite* card =
            cell ? spriteWithImage(cell, AssetPaths::HeroUpgradeList + "bg-hero-upgrade-tableview-cell.png") : nullptr;
        if (!buy || !card || !shown.containsPoint(engine::Vec2(screenBox(card).getMidX(), screenBox(card).getMidY())))
            continue;
        SCOPED_TRACE("row " + std::to_string(row));
        // The button's image, without its caption's box.
        const engine::Rect c = card->getWorldBoundingBox(), button = buy->getWorldBoundingBox();
        // The button may touch the edges of its card but not cross them by more than half a pixel,
        // which allows for rounding in the scaled layout.
        EXPECT_GE(button.getMinY(), c.getMinY() - 0.5f) << "the BUY button hangs below its card";
        EXPECT_LE(button.getMaxY(), c.getMaxY() + 0.5f) << "the BUY button sticks out above its card";
        EXPECT_LE(button.getMaxX(), c.getMaxX() + 0.5f) << "the BUY button sticks out right of its card";
        // The check of what is really drawn runs for the first row in sight alone, while the
        // counter goes up for every row that was measured.
        if (checked++ == 0) expectShownInItsBox(buy, "BUY", 0.2);
    }
    EXPECT_GE(checked, 1) << "no upgrade for sale in sight";
    keepPictureOnFailure("upgrades");
}

// Reaches the upgrade list the way a player does, by touching a hero row, unlike the test above,
// which loads the panel directly. It therefore also shows that the row's touch opens the list and
// that the new list lies over the old one.
TEST_P(BattleScreenRenderTest, TheUpgradeListShadesItsLockedIconsAndKeepsItsCloseOffTheHeroList) {
    restartWith([] {});
    openTab(ClickerMarket::kHeroList);
    HeroList* list = HeroList::getInstance();
    ASSERT_NE(list, nullptr);
    // The player touches the first hero's row: the upgrade list opens over the hero list.
    tapCentre(list->cellForDataIndex(0)->getChildByName("heroPortrait"));
    advance(0.5);
    HeroUpgradeList* panel = nullptr;
    for (engine::Node* child : ZoneHud::sharedManager()->getChildren())
        if (auto* p = dynamic_cast<HeroUpgradeList*>(child)) panel = p;
    ASSERT_NE(panel, nullptr) << "the row did not open the upgrade list";

    // A new game's first hero is below every unlock level: each row in sight is locked.
    const std::vector<DBUpgrade>& upgrades = *game()->heroList[0]->hero->upgrades;
    const engine::Rect shown = screenBox(panel->getTable());
    int checked = 0;
    // Row n of the table shows entry n of the hero's upgrades, and the icon is found by that
    // entry's image. If the table were sorted differently from the data, the icon assert would
    // fail.
    for (long row = 0; row < long(upgrades.size()); ++row) {
        engine::TableViewCell* cell = panel->getTable()->cellAtIndex(row);
        if (!cell) continue;
        engine::Node* shade = cell->getChildByName("nodeLocked");
        engine::Sprite* icon = spriteWithImage(cell, AssetPaths::Upgrades + upgrades[size_t(row)].upgradeIcon);
        ASSERT_NE(icon, nullptr);
        const engine::Rect i = icon->getWorldBoundingBox();
        if (!shade || !shown.containsPoint(engine::Vec2(i.getMidX(), i.getMidY()))) continue;
        SCOPED_TRACE("row " + std::to_string(row));
        const engine::Rect d = shade->getWorldBoundingBox();
        // The two opposite corners of the icon being inside the shade is enough to show that no
        // part of the icon is left uncovered.
        EXPECT_TRUE(d.containsPoint(i.origin) && d.containsPoint(engine::Vec2(i.getMaxX(), i.getMaxY())))
            << "the lock shade (" << d.origin.x << ", " << d.origin.y << ", " << d.size.width << " x " << d.size.height
            << ") leaves its icon (" << i.origin.x << ", " << i.origin.y << ", " << i.size.width << " x "
            << i.size.height << ") uncovered";
        // Covering the icon is not enough: a large shade could do that and still sit to one side.
        // The centres must agree to within a pixel on both axes.
        EXPECT_NEAR(d.getMidX(), i.getMidX(), 1) << "the shade is off the icon's centre";
        EXPECT_NEAR(d.getMidY(), i.getMidY(), 1) << "the shade is off the icon's centre";
        if (checked++ == 0) expectShownInItsBox(shade, "lock shade", 0.5);
    }
    EXPECT_GE(checked, 1) << "no locked upgrade in sight";

    // The close button is the upgrade list's own: on its window, clear of
    // the hero's box and of what shows of the hero list's amount selector
    // above the window.
    engine::Node* close = panel->getCrossButton();
    expectInSight({{"upgrade list close button", close}}, 0.3);
    const engine::Rect window = panel->getBackground()->getWorldBoundingBox(), cross = screenBox(close);
    // Compares the button with the box of the window's background image, so it may reach the edge
    // of the window but not pass it.
    EXPECT_TRUE(window.containsPoint(cross.origin) &&
                window.containsPoint(engine::Vec2(cross.getMaxX(), cross.getMaxY())))
        << "the close button reaches off its window";
    expectApart(cross, "upgrade list close button", panel->getChildByName("heroInfo")->getWorldBoundingBox(),
                "hero box");
    const engine::Rect selector = screenBox(named("btnLevelAmount"));
    // Just the part of the selector above the window is still in sight. With the selector at y 900
    // to 960 and the window's top at 930, the strip is 930 to 960, 30 high. If the selector ends
    // below the window's top there is nothing to compare.
    if (selector.getMaxY() > window.getMaxY()) {
        const engine::Rect shows(selector.getMinX(), window.getMaxY(), selector.size.width,
                                 selector.getMaxY() - window.getMaxY());
        expectApart(cross, "upgrade list close button", shows, "hero list amount selector");
    }
    keepPictureOnFailure("upgrade-list");
}

// "Can't Purchase!" then BUY: the store comes up where the player sees it,
// whichever panel over the market refused the purchase.
TEST_P(BattleScreenRenderTest, BuyAfterARefusalShowsTheStoreOverThePanelThatAsked) {
    restartWith([] {});
    // A way to get a purchase refused: openAndRefuse opens a panel, tries to buy without the means
    // and returns the panel, or null if it did not open.
    struct Case {
        const char* panel;
        std::function<engine::Node*()> openAndRefuse;
    };
    // The cases run in order within one game, so the second starts from what the first leaves
    // behind. A new case must not rely on a fresh game, and has to leave the player unable to pay
    // for its own purchase.
    const Case cases[] = {
        {"skill upgrade panel",
         [&]() -> engine::Node* {
             SkillData* skill = game()->skillList[0];
             // The skill must be enabled, in memory and in the database, before the tab is opened,
             // so that its row offers the level button that is tapped next.
             skill->mySkill->isEnable = 1;
             skill->mySkill->updateDatabase();
             openTab(ClickerMarket::kSkillList);
             SkillList* list = SkillList::getInstance();
             if (!list) return nullptr;
             engine::TableViewCell* row = list->cellForSkill(0);
             tapCentre(row ? row->getChildByName("btnUpdateLevel") : nullptr);
             advance(0.3);
             // Looked up before the purchase is tried, because the loop below needs this very
             // panel later, when it may no longer be found by name in the scene.
             engine::Node* panel = named("skillUpdatePanel");
             tapCentre(named("btnSkillUpgrade"));  // no bucks
             return panel;
         }},
        {"hero upgrade list",
         [&]() -> engine::Node* {
             game()->heroList[0]->myHero->myHeroLevel = 1000;  // every upgrade for sale
             openTab(ClickerMarket::kHeroList);
             game()->selectedHeroIndex = 0;
             ZoneHud::sharedManager()->loadStorePanel(ZoneHud::kHeroUpgradePanel);
             advance(0.3);
             HeroUpgradeList* panel = nullptr;
             for (engine::Node* child : ZoneHud::sharedManager()->getChildren())
                 if (auto* p = dynamic_cast<HeroUpgradeList*>(child)) panel = p;
             if (!panel) return nullptr;
             engine::Node* buy = panel->getTable()->cellAtIndex(0)->getChildByName("nodeBuy");
             tapCentre(buy ? buy->getChildByName("btnBuy") : nullptr);  // no coins
             return panel;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The reference keeps the panel alive after the store has removed it from the scene.
        // Without it, asking for the parent further down could touch a node that has already been
        // freed.
        engine::RefPtr<engine::Node> panel(c.openAndRefuse());
        ASSERT_NE(panel.get(), nullptr) << "the panel did not open";
        advance(0.3);
        // Exactly one alert: none would mean that the purchase was not refused, and with two, the
        // button press below might answer the wrong one.
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1u) << "no refusal";
        ASSERT_EQ(AlertView::visibleAlerts()[0]->getTitle(), "Can't Purchase!");
        AlertView::visibleAlerts()[0]->pressButton(0);
        advance(0.5);
        EXPECT_EQ(market()->getSelectedTab(), ClickerMarket::kInAppPurchase);
        // A panel that has been taken off the scene has no parent. One still attached would lie
        // over the store and hide it from the player.
        EXPECT_EQ(panel->getParent(), nullptr) << "the panel stays over the store";
        expectShownInItsBox(named("storeBucksPlate"), "store's bucks plate", 0.2);
        expectShownInItsBox(named("btnBuyCoin1"), "store's first offer", 0.2);
        // The first letter of the case's name picks the file name: "skill upgrade panel" gives
        // store-after-buy-skill, and any other first letter gives store-after-buy-upgrade. A third
        // case would need its own ending.
        keepPictureOnFailure(std::string("store-after-buy-") + (c.panel[0] == 's' ? "skill" : "upgrade"));
        // Puts the market away so that the next case opens its tab from the plain battle again.
        closeMarket();
    }
}

TEST_P(BattleScreenRenderTest, TheSoundToggleWorksWhileAPanelIsOpenButNotUnderAnAlert) {
    restartWith([] {});
    // Reads the saved setting at each call, counting an absent one as not muted. The expected
    // course is false at the start, true after the first tap, false after the second, and still
    // false after the tap under the alert.
    auto muted = [&] { return settings()->getBoolForKey(SettingsKeys::SoundVaule, false); };
    openTab(ClickerMarket::kHeroList);
    ASSERT_NE(HeroList::getInstance(), nullptr);
    expectShownInItsBox(named("soundButton"), "sound toggle over the hero list", 0.3);
    tapCentre(named("soundButton"));
    EXPECT_TRUE(muted()) << "the hero list took the sound toggle's touch";

    // The upgrade list is opened over the hero list, so the second tap has to get past two panels
    // to reach the toggle.
    game()->selectedHeroIndex = 0;
    ZoneHud::sharedManager()->loadStorePanel(ZoneHud::kHeroUpgradePanel);
    advance(0.3);
    tapCentre(named("soundButton"));
    EXPECT_FALSE(muted()) << "the upgrade list took the sound toggle's touch";

    AlertView* alert = AlertView::create(game()->screenContext(), "Can't Purchase!", "Not enough coins.", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->show();
    advance(0.2);
    // If this tap reached the toggle, the setting would turn true, so an unchanged false shows
    // that the alert held it back.
    tapCentre(named("soundButton"));
    EXPECT_FALSE(muted()) << "an alert must hold every touch";
}

TEST_P(BattleScreenRenderTest, TheSkillBarStaysOnScreenClearOfTheBoostsAndTheManaBar) {
    // The auto tapper starts at the moment of the restart, so its icon and countdown are on the
    // stage for the whole test and can be compared with the bar.
    restartWith([this] { settings()->setIntegerForKey("AutoTapper", GameApp::getTime()); });
    int onBar = 0;
    // Goes through the skills until five are on the bar. Each is enabled before it is offered, and
    // one that putOnBar does not answer with Done is passed over without being counted.
    for (size_t i = 0; i < game()->skillList.size() && onBar < 5; ++i) {
        SkillData* skill = game()->skillList[i];
        skill->mySkill->isEnable = 1;
        skill->mySkill->updateDatabase();
        if (SkillList::putOnBar(int(i)) == SkillList::BarAnswer::Done) ++onBar;
    }
    ASSERT_EQ(onBar, 5) << "the bar holds five skills";
    advance(0.3);
    // Counts the button objects as well: putOnBar answering Done five times does not by itself
    // show that five buttons were built.
    ASSERT_EQ(skillButtons().size(), 5u);
    // The first one runs, so its countdown shows too.
    skillButtons()[0]->skillCallBack(nullptr);
    advance(1.1);
    engine::Node* tapper = battle()->getChildByName("autoTapper");
    ASSERT_NE(tapper, nullptr);
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (SkillButton* skill : skillButtons()) {
        engine::Node* button = skill->getButton();  // the image; the button's menu spans the window
        const std::string what = "skill button " + std::to_string(skill->getSkillId());
        expectShownInItsBox(button, what, 0.2);
        expectOnScreen(button, what);
        // buttons holds the ones already placed, so each button is compared with those before it;
        // five buttons give ten pairs.
        for (const auto& [other, box] : buttons) expectApart(screenBox(button), what, box, other);
        buttons.emplace_back(what, screenBox(button));
        expectApart(button, what, tapper, "auto tapper and its countdown");
        expectApart(button, what, named("manaBar"), "mana bar");
        expectApart(button, what, named("tab202"), "tabs");
    }
    engine::Node* countdown = named("lblSkillTime");
    ASSERT_NE(countdown, nullptr) << "the running skill shows no time";
    expectOnScreen(countdown, "running skill's time");
    keepPictureOnFailure("skill-bar");
}

TEST_P(BattleScreenRenderTest, TheMerchantDealsShowTheirTextsOnTheirCards) {
    restartWith([] {});
    openTab(ClickerMarket::kHeroSoulPanel);
    ASSERT_NE(HeroSoulPanel::getInstance(), nullptr);
    std::vector<std::pair<std::string, engine::Rect>> cards;
    for (int i = 0; i < 3; ++i) {
        const std::string what = "deal " + std::to_string(i);
        engine::Node* card = named("btnOthers" + std::to_string(i));
        ASSERT_NE(card, nullptr) << what;
        expectShownInItsBox(card, what, 0.3);
        expectOnScreen(card, what);
        expectTextsOnCard(card, what);
        // Uses the card's own box, not screenBox, because the question is whether the card images
        // overlap; that the texts stay within them was checked just above.
        for (const auto& [other, box] : cards) expectApart(card->getWorldBoundingBox(), what, box, other);
        cards.emplace_back(what, card->getWorldBoundingBox());
    }
    keepPictureOnFailure("deals");
}

TEST_P(BattleScreenRenderTest, TheStoreShowsItsPlatesAndOffersClearOfEachOther) {
    restartWith([] {});
    openTab(ClickerMarket::kInAppPurchase);
    ASSERT_NE(market()->getCurrentPanel(), nullptr);
    engine::Node* bucks = named("storeBucksPlate");
    engine::Node* coins = named("storeCoinsPlate");
    // The plates are checked before the cards, as each card below is measured against both of
    // them.
    expectInSight({{"bucks plate", bucks}, {"coins plate", coins}}, 0.2);
    expectApart(bucks, "bucks plate", coins, "coins plate");
    for (const char* name : {"btnBuyCoin1", "btnBuyCoin2", "btnBuyCoin3", "btnWatchAdsBucks"}) {
        SCOPED_TRACE(name);
        engine::Node* card = named(name);
        ASSERT_NE(card, nullptr);
        expectShownInItsBox(card, name, 0.3);
        expectOnScreen(card, name);
        expectTextsOnCard(card, name);
        expectApart(card->getWorldBoundingBox(), name, bucks->getWorldBoundingBox(), "bucks plate");
        expectApart(card->getWorldBoundingBox(), name, coins->getWorldBoundingBox(), "coins plate");
    }
    keepPictureOnFailure("store");
}

TEST_P(BattleScreenRenderTest, TheVideoOffersShowClearOfTheBattlesTopBand) {
    restartWith([] {});
    // Both parts are needed before an offer can come: the host has to report that ads are
    // available, and the loaded callback has to arrive, here on the host's own thread as it would
    // in the running game.
    host->setAdsAvailable(true);
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdLoaded(""); });
    // The offers appear at a timed check, and these 121 seconds of game time carry the test past
    // the first one.
    advance(121);
    engine::Node* offer = named("btnAdsDoubleCoins");
    ASSERT_NE(offer, nullptr) << "no double-coins offer after the first check";
    expectShownInItsBox(offer, "double-coins offer", 0.3);
    expectOnScreen(offer, "double-coins offer");
    for (const auto& [what, node] : std::initializer_list<std::pair<const char*, engine::Node*>>{
             {"hit-point bar", battle()->hitPointBar().bar()},
             {"coin plate", named("coinPlate")},
             {"fight button", battle()->getFightButton()},
             {"waiting opponent", battle()->cast().nextOpponent()},
             {"opponent", battle()->getOpponent()}})
        expectApart(offer, "double-coins offer", node, what);
    // The coin offer wanders in from the left edge, over the stage.
    engine::Node* coin = named("btnAdsCoin");
    ASSERT_NE(coin, nullptr) << "no coin offer after the first check";
    // The coin enters from outside the window, so it is given up to 12 seconds to have both its
    // left and right edges inside. Checked earlier, it would fail for being half out of sight.
    ASSERT_TRUE(runUntil(
        [&] {
            const engine::Rect box = screenBox(coin);
            return box.getMinX() >= 0 && box.getMaxX() <= float(windowWidth);
        },
        12))
        << "the coin offer never came wholly on screen";
    expectShownInItsBox(coin, "coin offer", 0.2);
    // Wherever it wanders, it keeps off the coin count and the hit points.
    for (int step = 0; step < 400 && !HasFailure(); ++step) {
        advance(0.5);
        expectApart(coin, "coin offer", named("coinPlate"), "coin plate");
        expectApart(coin, "coin offer", battle()->hitPointBar().bar(), "hit-point bar");
    }
    keepPictureOnFailure("offers");
}

TEST_P(BattleScreenRenderTest, TheOfflineEarningsPanelShowsWhole) {
    restartWith([] {});
    Resources::sharedManager()->addResource(resource::kDps, ClickerCalculation::getValueForText("1000"));
    // The order matters: the time of last play is stored first, then the clock moves on by 3600
    // seconds, then the game is launched again. Stored after the jump, the time away would be zero
    // and there would be nothing to show. The income added above gives that hour something to
    // earn.
    settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, int64_t(GameApp::getTime()));
    wall(3600);
    relaunch();
    advance(1);
    engine::Node* panel = named("OfflineEarning");
    ASSERT_NE(panel, nullptr) << "no offline earnings after an hour away";
    for (const char* name :
         {"lblOfflineMessage", "lblOfflineTotal", "offlineCoinIcon", "btnCollect", "btnCollectDouble"}) {
        SCOPED_TRACE(name);
        engine::Node* node = named(name);
        ASSERT_NE(node, nullptr);
        expectShownInItsBox(node, name, 0.02);
        expectOnScreen(node, name);
    }
    expectApart(named("btnCollect"), "collect", named("btnCollectDouble"), "collect x2");
    // Both buttons stand on the window, clear of its frame.
    const engine::Rect frame = screenBox(dynamic_cast<StorePanel*>(panel)->getBackground());
    // The frame's thickness is 15 layout units times the game's scale, so at a scale of 2 the
    // buttons must stay 30 pixels inside the window's left, right and lower edges.
    const float rim = 15 * game()->scale;
    for (const char* name : {"btnCollect", "btnCollectDouble"}) {
        const engine::Rect button = screenBox(named(name));
        EXPECT_TRUE(button.getMinX() >= frame.getMinX() + rim && button.getMaxX() <= frame.getMaxX() - rim &&
                    button.getMinY() >= frame.getMinY() + rim)
            << name << " (" << button.origin.x << ", " << button.origin.y << ", " << button.size.width << " x "
            << button.size.height << ") sits on the edge of its window (" << frame.origin.x << ", " << frame.origin.y
            << ", " << frame.size.width << " x " << frame.size.height << ")";
    }
    // The white message reads on the window: the window is dark beside it.
    const engine::Rect window = screenBox(dynamic_cast<StorePanel*>(panel)->getBackground());
    const engine::Rect text = screenBox(named("lblOfflineMessage"));
    const render::Picture pic = render::capture();
    // Samples a strip next to the text: from 3 to 6 percent of the window's width, 20 pixels high,
    // level with the message. For a window 600 wide that starts at x 60, this is x 78 to 96.
    const render::RegionStats beside =
        pic.region({window.getMinX() + window.size.width * 0.03f, text.getMidY() - 10, window.size.width * 0.03f, 20});
    // The mean of the three channels must stay under 140 of 255, dark enough for white text to
    // stand out.
    EXPECT_LT((beside.r + beside.g + beside.b) / 3, 140) << "white text on a light window";
    expectApart(named("lblOfflineTotal"), "the amount", named("btnCollect"), "collect");
    keepPictureOnFailure("offline");
}

// A new player's first minute: the tutorial's message and hand.
class TutorialRenderTest : public BattleScreenRenderTest {
protected:
    // Set in the constructor because GoogleTest constructs the fixture before it calls SetUp, so
    // the flag already has its value when the set-up code runs.
    TutorialRenderTest() { tutorialDone = false; }
};

// A derived fixture needs its own registration. The tests written for the base fixture belong to
// the base alone and are not repeated here with the tutorial on.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, TutorialRenderTest, phoneSizes(), windowName);

TEST_P(TutorialRenderTest, TheGoalMessageAndHandStayClearOfTheCoinsAndTheHeroList) {
    // There is no restart here: the game started by the fixture is used as it comes up. battle()
    // is tested first because there may be no battle yet while the game is still loading.
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted(); }, 3.0));
    advance(1);
    auto checkMessage = [&](const std::string& when) {
        SCOPED_TRACE(when);
        engine::Node* message = named("lblGoalMessage");
        ASSERT_NE(message, nullptr) << "no goal message";
        expectShownInItsBox(message, "goal message", 0.02);
        expectOnScreen(named("goalPointer"), "goal hand");
        expectShownInItsBox(named("goalPointer"), "goal hand", 0.05);
        // The message label's box reaches beyond its text, so comparing boxes could report an
        // overlap where nothing is drawn. This check asks about what is drawn over the plate.
        render::expectNotDrawnOver(message, "goal message", screenBox(named("coinPlate")), "coin plate");
        render::expectNotDrawnOver(message, "goal message", screenBox(battle()->hitPointBar().bar()), "hit-point bar");
    };
    checkMessage("goal 1");
    // These five taps and the pauses after them carry the player from goal 1 to goal 2, as the
    // assert below confirms. If the first goal asked for more, this count would have to grow with
    // it.
    for (int tap = 0; tap < 5; ++tap) {
        gamefixture::tapAt(engine::Vec2(float(windowWidth) / 2, float(windowHeight) / 2), 0);
        advance(0.5);
    }
    advance(1.5);
    ASSERT_EQ(Goal::sharedManager()->getCurrentGoal(), 2);
    checkMessage("goal 2");

    openTab(ClickerMarket::kHeroList);
    HeroList* list = HeroList::getInstance();
    ASSERT_NE(list, nullptr);
    engine::Node* message = render::findVisible(runningScene(), "lblGoalMessage");
    // The message may be gone once the hero list is open, and that is accepted; if it is still in
    // sight, it must not draw over the list's header or first row.
    if (message) {
        render::expectNotDrawnOver(message, "goal message", screenBox(list->getTopBar()), "hero list header");
        render::expectNotDrawnOver(message, "goal message", screenBox(list->cellForDataIndex(0)), "first hero row");
    }
    // This hand is a child of the list's own first row, a different node from the goalPointer that
    // was checked on the battle screen.
    engine::Node* hand = list->cellForDataIndex(0)->getChildByName("animTutorial");
    ASSERT_NE(hand, nullptr) << "the list shows no hand on its first row";
    expectShownInItsBox(hand, "the list's hand", 0.05);
    expectOnScreen(hand, "the list's hand");
    keepPictureOnFailure("tutorial");
}

TEST_P(TutorialRenderTest, FloatingDamageNumbersStayBelowTheGoalsMessage) {
    // Also waits until taps are accepted, which the previous test does not: the damage numbers
    // watched here come from the taps, and one made too early might raise none.
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted() && battle()->isTapReady(); }, 3.0));
    advance(1);
    auto* message = dynamic_cast<engine::Label*>(named("lblGoalMessage"));
    ASSERT_NE(message, nullptr) << "a new player's first goal shows its message";
    const engine::Rect box = message->getWorldBoundingBox();
    // The text is centred in a taller box, so its lower edge is the box's middle minus half the
    // height of the lines. With the middle at 900 and two lines of 40, that is 860. The box's own
    // bottom would be too strict a limit.
    const float textBottom = box.getMidY() - message->getStringNumLines() * message->getLineHeight() / 2;
    bool flew = false;
    for (int tap = 0; tap < 3; ++tap) {
        tapCentre(battle()->getOpponent());
        for (int frame = 0; frame < 60; ++frame) {
            advance(1.0 / 60);
            for (engine::Label* number : battle()->floatingNumbers().labels()) {
                if (!number->isVisible()) continue;
                flew = true;
                ASSERT_LE(number->getWorldBoundingBox().getMaxY(), textBottom + 0.5f)
                    << "a damage number at y " << number->getPositionY() << " passes over the goal's message";
            }
        }
    }
    EXPECT_TRUE(flew) << "no damage number rose";
}

// The goal message is part of the battle screen: an alert dims it with the
// rest, and the video offers keep off it while a goal stands.
TEST_P(TutorialRenderTest, AlertsDimTheGoalMessageAndTheVideoOffersKeepOffIt) {
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted(); }, 3.0));
    advance(1);
    auto* message = dynamic_cast<engine::Label*>(named("lblGoalMessage"));
    ASSERT_NE(message, nullptr);
    // The text alone, centred in the label's box (the box reaches down to where the alert stands).
    const engine::Rect whole = screenBox(message);
    // Builds a second label from the same text and font size just to measure it. The size is used
    // as it stands, which holds for a label drawn unscaled.
    const engine::Size alone =
        StorePanel::createLabelWithBold(message->getString(), message->getFontSize())->getContentSize();
    const engine::Rect box(whole.getMidX() - alone.width / 2, whole.getMidY() - alone.height / 2, alone.width,
                           alone.height);
    // The brightest pixel of the text: its light rim.
    auto brightest = [&](const render::Picture& pic) {
        // Takes the highest channel sum, from 0 to 765, and not an average, because the stage
        // shows between the letters and would blur the result.
        int most = 0;
        for (float y = box.getMinY(); y < box.getMaxY(); y += 1)
            for (float x = box.getMinX(); x < box.getMaxX(); x += 1) {
                const engine::Color4B c = pic.at(x, y);
                most = std::max(most, c.r + c.g + c.b);
            }
        return most;
    };
    const int before = brightest(render::capture());
    AlertView* alert = AlertView::create(game()->screenContext(), "Can't Purchase!", "Not enough coins.", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->show();
    advance(0.2);
    const render::Picture dimmed = render::capture();
    // With 700 before the alert, the brightest pixel must fall below 455. A message drawn above
    // the dimming would keep its full 700.
    EXPECT_LT(brightest(dimmed), before * 0.65) << "the goal message stays bright over the alert's dimming";
    // Saved here because the alert is dismissed on the next line; the picture taken at the end of
    // the test would no longer show it.
    if (HasFailure()) dimmed.saveForFailure("goal-under-alert-" + windowName({GetParam(), 0}));
    alert->pressButton(0);
    advance(0.2);

    // A video is ready from the start; the offers' first check finds goal 1
    // standing. They come, and keep off its text, the coin count and the
    // waiting opponent's face (the double-coins badge stands above the text).
    host->setAdsAvailable(true);
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdLoaded(""); });
    advance(121);
    // The offers have to keep off the message while a goal stands, so the test makes sure that
    // goal 1 is still open after the two minutes.
    ASSERT_EQ(Goal::sharedManager()->getCurrentGoal(), 1);
    engine::Node* coin = named("btnAdsCoin");
    engine::Node* doubleCoins = named("btnAdsDoubleCoins");
    ASSERT_NE(coin, nullptr) << "no coin offer after the first check";
    ASSERT_NE(doubleCoins, nullptr) << "no double-coins offer after the first check";
    // 200 steps of half a second cover 100 seconds of movement. The message's text box was
    // measured at the start and is used throughout, while the offers are measured anew at each
    // step.
    for (int step = 0; step < 200 && !HasFailure(); ++step) {
        for (const auto& [what, node] : std::initializer_list<std::pair<const char*, engine::Node*>>{
                 {"coin offer", coin}, {"double-coins offer", doubleCoins}}) {
            expectApart(screenBox(node), what, box, "goal message");
            expectApart(node, what, named("coinPlate"), "coin plate");
        }
        expectApart(doubleCoins, "double-coins offer", battle()->cast().nextOpponent(), "waiting opponent");
        expectOnScreen(doubleCoins, "double-coins offer");
        // Stricter than being on screen: at least 4 pixels must stay free between the badge and
        // the window's right edge.
        EXPECT_LE(screenBox(doubleCoins).getMaxX(), float(windowWidth) - 4)
            << "the double-coins offer touches the edge";
        advance(0.5);
    }
    keepPictureOnFailure("tutorial-offers");
}

// Back after an hour at goal 2: the offline earnings window dims the goal's
// message and hand with the rest and nothing of them draws on it.
TEST_P(TutorialRenderTest, TheOfflineEarningsWindowCoversTheGoalMessage) {
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted(); }, 3.0));
    // The saved index counts from zero, so 1 comes back as goal 2 after the relaunch, which the
    // assert below confirms. It has to be written before the relaunch to be picked up.
    settings()->setIntegerForKey(SettingsKeys::GoalTutorialIndex, 1);
    Resources::sharedManager()->addResource(resource::kDps, ClickerCalculation::getValueForText("1000"));
    settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, int64_t(GameApp::getTime()));
    wall(3600);
    relaunch();
    advance(1);
    // Null either when no such node is in sight or when it is not a StorePanel; the cast is needed
    // for getBackground below.
    auto* panel = dynamic_cast<StorePanel*>(named("OfflineEarning"));
    ASSERT_NE(panel, nullptr) << "no offline earnings after an hour away";
    ASSERT_EQ(Goal::sharedManager()->getCurrentGoal(), 2);
    engine::Node* message = named("lblGoalMessage");
    ASSERT_NE(message, nullptr);
    // The window's image has a soft rim: the solid window lies within it.
    const engine::Rect window = screenBox(panel->getBackground());
    const float rim = 15 * game()->scale;
    // Takes the rim off all four sides: a window of 600 by 800 with a rim of 15 leaves 570 by 770.
    // The goal's message may show through the soft edge but not inside this area.
    const engine::Rect solid(window.getMinX() + rim, window.getMinY() + rim, window.size.width - 2 * rim,
                             window.size.height - 2 * rim);
    render::expectNotDrawnOver(message, "goal message", solid, "offline earnings window");
    keepPictureOnFailure("tutorial-offline");
}
