// Every text a player must read stands out from what is actually behind it,
// at three phone sizes, measured on the rendered frame: the text's fill
// colour against the median of the pixels its glyphs cover when the frame is
// drawn without it. A drawn outline at least 2 x the UI scale wide is the
// background instead (the glyphs then sit on their own ring). Small text needs
// 4.5:1, large text (24 x the UI scale in bold, or 32 x it) 3:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "TextContrast.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "engine/Label.h"
#include "panels/AdsAnimation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/AdsZonePanel.h"
#include "panels/AlertView.h"
#include "panels/HeroUpgradeList.h"
#include "ui/Widgets.h"

namespace {

// Texts not measured, each for a reason:
// - texts behind a window or an alert, which dims them on purpose: the window
//   alone is measured then, and they on their own screens;
// - the floating damage numbers: feedback that rises and fades within a second
//   of a tap, red and white in turn over the fight; the hit-point bar carries
//   the amount that matters.
std::set<const engine::Label*> decorativeTexts(ZoneNode* battle) {
    std::set<const engine::Label*> out;
    if (battle)
        for (const engine::Label* number : battle->floatingNumbers().labels()) out.insert(number);
    return out;
}

void collectLabels(engine::Node* node, const std::set<const engine::Label*>& skipped,
                   std::vector<engine::Label*>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* label = dynamic_cast<engine::Label*>(node);
        label && !label->getString().empty() && label->getDisplayedOpacity() > 0 && !skipped.count(label))
        out.push_back(label);
    for (engine::Node* child : node->getChildren()) collectLabels(child, skipped, out);
}

}  // namespace

class TextContrastRenderTest : public PhoneSizeFixture {
protected:
    void openTab(int id) {
        for (auto* item : market()->getTabButtons())
            if (item->getTag() == id) {
                const engine::Rect box = render::screenBox(item);
                gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()), 0);
            }
        advance(0.6);
    }

    // Every readable text on screen reaches its ratio; `mustShow` names texts
    // (by their start) that have to be among those measured.
    // `window`: only the texts of that window or alert, drawn over a dimmed screen.
    void expectReadable(const std::string& screen, const std::vector<std::string>& mustShow = {},
                        engine::Node* window = nullptr) {
        SCOPED_TRACE(screen);
        const render::Picture with = render::capture();
        ASSERT_TRUE(with.ok()) << with.error;
        std::vector<engine::Label*> labels;
        collectLabels(window ? window : runningScene(), decorativeTexts(battle()), labels);
        std::vector<std::string> seen;
        bool unreadable = false;
        for (engine::Label* label : labels) {
            contrast::Reading r;
            if (!contrast::measure(label, with, GetParam().uiScale, r)) continue;
            seen.push_back(label->getString());
            unreadable |= r.ratio < r.needed;
            EXPECT_GE(r.ratio, r.needed) << r.what << " reads at " << r.ratio << ":1 against "
                                         << (r.onOutline ? "its outline" : "what is behind it") << ", needs "
                                         << r.needed << ":1";
        }
        for (const std::string& text : mustShow) {
            const bool shown =
                std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(text, 0) == 0; });
            unreadable |= !shown;
            EXPECT_TRUE(shown) << "\"" << text << "\" was not on screen to measure";
        }
        if (unreadable) with.saveForFailure("contrast-" + screen + "-" + windowName({GetParam(), 0}));
    }
    void setCoins(const std::string& amount) { gamefixture::setStoredAmount(resource::kCoins, amount); }
    // A tap at the centre of the topmost visible node of that name (inside
    // the visible node `within` when one is named), as the player taps.
    void tapNamed(const std::string& name, const std::string& within = "") {
        engine::Node* root = within.empty() ? runningScene() : render::findVisible(runningScene(), within);
        ASSERT_NE(root, nullptr) << within;
        engine::Node* node = render::findVisible(root, name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = render::screenBox(node);
        gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()), 0);
        advance(0.5);
    }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, TextContrastRenderTest, phoneSizes(), windowName);

// The coin count and the boosts' countdowns stand on the sky of an early and
// of a late zone, whose backdrops differ.
TEST_P(TextContrastRenderTest, TheBattleHudReadsOnTheSkyOfEarlyAndLateZones) {
    for (const int zone : {2, 51}) {
        restartWith([&] {
            DBZone::updateZoneData(zone);
            setCoins("12345");
            const int now = GameApp::getTime();
            engine::UserDefault* settings = engine::UserDefault::getInstance();
            settings->setIntegerForKey("CoinsDoubleFor5Min", now - 10);
            settings->setIntegerForKey("Magnet", now - 100);
        });
        // A tap puts a damage number in flight over the fight, which is not measured.
        gamefixture::tapAt(engine::Vec2(float(windowWidth) / 2, float(windowHeight) / 2), 0);
        advance(0.1);
        expectReadable("battle-zone-" + std::to_string(zone), {"12.34K", "4m 50s", "13m 20s"});
    }
}

TEST_P(TextContrastRenderTest, TheBossCountdownReads) {
    restartWith([] {
        DBZone::updateZoneData(2);
        DBZone::updateOpponentIndex(9);
    });
    ASSERT_TRUE(battle()->isBossFightRunning());
    ASSERT_NE(battle()->bossControls().timeLabel(), nullptr);
    expectReadable("boss", {battle()->bossControls().timeLabel()->getString()});
}

// Each tab's panel with its tab drawn as selected.
TEST_P(TextContrastRenderTest, EveryTabsPanelReads) {
    restartWith([] { DBZone::updateZoneData(51); });
    setCoins("1e6");
    struct Tab {
        int id;
        const char* name;
        std::vector<std::string> texts;
    };
    const Tab tabs[] = {{ClickerMarket::kHeroList, "heroes", {"HEROES"}},
                        {ClickerMarket::kSkillList, "skills", {"SKILLS"}},
                        {ClickerMarket::kHeroSoulPanel, "souls", {"SOULS", "Gold Bag", "5 in stock"}},
                        {ClickerMarket::kArtifactList, "artifacts", {}},
                        {ClickerMarket::kInAppPurchase, "store", {"STORE", "1Hr wrap"}}};
    for (const Tab& tab : tabs) {
        openTab(tab.id);
        expectReadable(tab.name, tab.texts);
    }
}

// The windows over the market and the battle, and an alert over everything.
TEST_P(TextContrastRenderTest, EveryWindowAndAlertReads) {
    restartWith([] { DBZone::updateZoneData(2); });
    setCoins("5000");
    openTab(ClickerMarket::kHeroList);
    // Two levels unlock the hero's first upgrade, which shows its BUY.
    tapNamed("btnLevelUp", "heroRow1001");
    tapNamed("btnLevelUp", "heroRow1001");
    tapNamed("heroPortrait", "heroRow1001");
    // The window dims the hero list, whose first row shows above it on a tall window.
    HeroUpgradeList* upgrades = nullptr;
    for (engine::Node* child : game()->hudLayer->getChildren())
        if (auto* panel = dynamic_cast<HeroUpgradeList*>(child)) upgrades = panel;
    ASSERT_NE(upgrades, nullptr) << "the hero's upgrade window did not open";
    expectReadable("hero-upgrades", {"BUY"}, upgrades);
    // A touch outside the window (above it) closes it.
    gamefixture::tapAt(engine::Vec2(float(windowWidth) / 2, float(windowHeight) - 20), 0);
    advance(0.5);

    openTab(ClickerMarket::kHeroSoulPanel);
    tapNamed("btnSeeAll");
    expectReadable("achievements");
    tapNamed("btnCross");

    AdsWaitPanel* wait = AdsWaitPanel::create(game()->screenContext());
    ASSERT_NE(wait, nullptr);
    game()->hudLayer->addChild(wait, 100);
    advance(0.3);
    expectReadable("wait-for-ads", {"Wait for ads to load"}, wait);
    wait->removeFromParent();

    market()->crossCallBack(nullptr);
    advance(0.5);
    AdsZonePanel* offer =
        AdsZonePanel::create(game()->screenContext(), AdsZonePanel::kCoinsOffer, AdsAnimation::sharedManager());
    ASSERT_NE(offer, nullptr);
    game()->hudLayer->addChild(offer, 10);
    advance(0.3);
    expectReadable("coin-offer", {}, offer);
    offer->removeFromParent();

    AlertView* alert = AlertView::create(game()->screenContext(), "Can't Purchase!",
                                         "You do not have enough resource to buy this item.", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->addButtonWithTitle("BUY");
    alert->addButtonWithTitle("LATER");
    alert->show();
    advance(0.3);
    expectReadable("alert", {"Can't Purchase!", "LATER"}, alert);
}

TEST_P(TextContrastRenderTest, TheOfflineEarningsPanelReads) {
    restartWith([] {});
    Resources::sharedManager()->addResource(resource::kDps, ClickerCalculation::getValueForText("1000"));
    engine::UserDefault::getInstance()->setInteger64ForKey(SettingsKeys::LastTimePlay, int64_t(GameApp::getTime()));
    wall(3600);
    relaunch();
    advance(1);
    engine::Node* panel = render::findVisible(runningScene(), "OfflineEarning");
    ASSERT_NE(panel, nullptr) << "no offline earnings after an hour away";
    expectReadable("offline-earnings", {}, panel);
}
