// The market's tab panels at the three phone sizes: what each shows keeps
// clear of its neighbours and of the window's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "engine/TableViewCell.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"
#include "panels/HeroUpgradeList.h"
#include "panels/PanelIds.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillUpdatePanel.h"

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
    // The first hero's upgrade window, over the hero list.
    HeroUpgradeList* openUpgrades() {
        openTab(ClickerMarket::kHeroList);
        game()->selectedHeroIndex = 0;
        game()->navigator().openPanel.emit(PanelId::kHeroUpgrade);
        advance(0.3);
        for (engine::Node* child : game()->hudLayer->getChildren())
            if (auto* panel = dynamic_cast<HeroUpgradeList*>(child)) return panel;
        return nullptr;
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

// A locked upgrade's shade and caption stay on its icon, inside its row.
TEST_P(MarketScreensTest, ALockedUpgradesShadeAndCaptionStayOnItsIcon) {
    HeroUpgradeList* panel = openUpgrades();
    ASSERT_NE(panel, nullptr);
    int locked = 0;
    for (long i = 0; i < panel->getTable()->numberOfCells(); ++i) {
        engine::TableViewCell* row = panel->getTable()->cellAtIndex(i);
        engine::Node* shade = row ? row->getChildByName("nodeLocked") : nullptr;
        if (!shade) continue;
        ++locked;
        SCOPED_TRACE(row->getName());
        // The icon is the row's first sprite after its background.
        engine::Node* icon = row->getChildren().at(1);
        const engine::Rect box = shade->getWorldBoundingBox(), iconBox = icon->getWorldBoundingBox();
        EXPECT_TRUE(
            std::abs(box.getMinX() - iconBox.getMinX()) < 1 && std::abs(box.getMinY() - iconBox.getMinY()) < 1 &&
            std::abs(box.size.width - iconBox.size.width) < 1 && std::abs(box.size.height - iconBox.size.height) < 1)
            << "the shade (" << box.origin.x << ", " << box.origin.y << ", " << box.size.width << " x "
            << box.size.height << ") is not the icon's box (" << iconBox.origin.x << ", " << iconBox.origin.y << ", "
            << iconBox.size.width << " x " << iconBox.size.height << ")";
        auto* caption = shade->getChildByName<engine::Label*>("lblUnlockLevel");
        ASSERT_NE(caption, nullptr);
        // Each line, measured alone at the caption's size, fits the icon's width.
        for (const char* line : {"Unlock", "Lvl 100"})
            EXPECT_LE(StorePanel::createLabel(line, caption->getFontSize())->getContentSize().width, box.size.width)
                << "\"" << line << "\" is wider than the icon";
    }
    EXPECT_GT(locked, 0) << "a new hero has locked upgrades";
    keepPictureOnFailure("hero-upgrades");
}

// A BUY the coins do not cover reads grey, as an unaffordable LVL UP does,
// and turns orange once they do.
TEST_P(MarketScreensTest, AnUpgradesBuyGoesGreyWhileTheCoinsFallShort) {
    wallet()->addResource(resource::kCoins, ClickerCalculation::getValueForText("5000"));
    ASSERT_TRUE(HeroList::buyHeroLevels(0, 10)) << "the first hero reaches its first upgrade";
    HeroUpgradeList* panel = openUpgrades();
    ASSERT_NE(panel, nullptr);
    auto buyButton = [&]() -> ScrollableButton* {
        for (long i = 0; i < panel->getTable()->numberOfCells(); ++i)
            if (engine::TableViewCell* row = panel->getTable()->cellAtIndex(i))
                if (engine::Node* buy = row->getChildByName("nodeBuy"))
                    return buy->getChildByName<ScrollableButton*>("btnBuy");
        return nullptr;
    };
    auto face = [&] {
        const render::Picture pic = render::capture();
        EXPECT_TRUE(pic.ok()) << pic.error;
        const engine::Rect box = buyButton()->getWorldBoundingBox();
        const render::RegionStats st =
            pic.region(engine::Rect(box.getMinX() + box.size.width * 0.2f, box.getMinY() + box.size.height * 0.15f,
                                    box.size.width * 0.6f, box.size.height * 0.15f));
        return st;
    };
    ASSERT_NE(buyButton(), nullptr);
    wallet()->subResource(resource::kCoins, wallet()->amountOfResource(resource::kCoins));
    advance(0.1);
    const render::RegionStats shortOf = face();
    wallet()->addResource(resource::kCoins, ClickerCalculation::getValueForText("1000000"));
    advance(0.1);
    const render::RegionStats covered = face();
    EXPECT_LT(shortOf.r - shortOf.b, covered.r - covered.b - 60)
        << "the BUY face looks the same with and without the coins: (" << shortOf.r << ", " << shortOf.g << ", "
        << shortOf.b << ") against (" << covered.r << ", " << covered.g << ", " << covered.b << ")";
    keepPictureOnFailure("hero-upgrades-buy");
}

// The skill list runs down to the tabs, leaving no empty band above them.
TEST_P(MarketScreensTest, TheSkillListReachesDownToTheTabs) {
    openTab(ClickerMarket::kSkillList);
    engine::Node* table = named("skillTable");
    ASSERT_NE(table, nullptr);
    float tabsTop = 0;
    for (engine::MenuItemSprite* tab : market()->getTabButtons())
        tabsTop = std::max(tabsTop, tab->getWorldBoundingBox().getMaxY());
    const float gap = table->getWorldBoundingBox().getMinY() - tabsTop;
    EXPECT_GE(gap, 0) << "the list runs under the tabs";
    EXPECT_LE(gap, 20 * uiScale()) << "the list stops " << gap << " px above the tabs";
    keepPictureOnFailure("skills");
}

// The skill upgrade window fills its middle: a heading, the next level's
// effect centred at a readable size and the steps to the next level, each
// clear of the others, between the level and the upgrade button.
TEST_P(MarketScreensTest, TheSkillUpgradeWindowSaysWhatTheStepsLeadTo) {
    wallet()->addResource(resource::kCoins, ClickerCalculation::getValueForText("5000"));
    ASSERT_TRUE(HeroList::buyHeroLevels(0, 1)) << "the first hero brings the first skill";
    wallet()->addResource(resource::kBucks, ClickerCalculation::getValueForText("1000"));
    int index = -1;
    for (size_t i = 0; i < game()->skillList.size(); ++i)
        if (game()->skillList[i]->mySkill->skillId == 4001) index = int(i);
    ASSERT_GE(index, 0);
    SkillUpdatePanel* panel = SkillUpdatePanel::create(game()->screenContext(), nullptr, index);
    ASSERT_NE(panel, nullptr);
    game()->hudLayer->addChild(panel, 1);
    advance(0.1);
    engine::Node* reward = panel->getRewardNode();
    auto* heading = reward->getChildByName<engine::Label*>("lblRewardHeading");
    auto* description = reward->getChildByName<engine::Label*>("lblSkillDescription");
    auto* steps = reward->getChildByName<engine::Label*>("lblSkillSteps");
    ASSERT_TRUE(heading && description && steps);
    const float centre = float(GetParam().width) / 2;
    EXPECT_NEAR(description->getWorldBoundingBox().getMidX(), centre, 1) << "the description is off centre";
    EXPECT_GE(description->getFontSize(), 20 * uiScale()) << "the description is small print";
    const engine::Rect level = panel->getLevelLabel()->getWorldBoundingBox();
    const engine::Rect button = named("btnSkillUpgrade")->getWorldBoundingBox();
    const std::pair<const char*, engine::Label*> texts[] = {
        {"the heading", heading}, {"the description", description}, {"the steps", steps}};
    for (const auto& [what, label] : texts) {
        const engine::Rect box = label->getWorldBoundingBox();
        EXPECT_LE(box.getMaxY(), level.getMinY() + 0.5f) << what << " reaches up into the level";
        EXPECT_GE(box.getMinY(), button.getMaxY() - 0.5f) << what << " reaches down into the upgrade button";
    }
    expectApart(heading->getWorldBoundingBox(), "the heading", description->getWorldBoundingBox(), "the description");
    expectApart(description->getWorldBoundingBox(), "the description", steps->getWorldBoundingBox(), "the steps");
    EXPECT_EQ(steps->getString(), "0 of 10 upgrades to Level 2");
    panel->upgradeCallBack(nullptr);
    EXPECT_EQ(steps->getString(), "1 of 10 upgrades to Level 2") << "the steps follow a bought step";
    keepPictureOnFailure("skill-upgrade");
}

// The store fills the market's panel as the other tabs do: its background
// and its header span the window, leaving no frame of the market around it.
TEST_P(MarketScreensTest, TheStoreSpansTheWindowAsTheOtherTabs) {
    openTab(ClickerMarket::kHeroList);
    const float heroHeader = HeroList::getInstance()->getTopBar()->getWorldBoundingBox().size.width;
    openTab(ClickerMarket::kInAppPurchase);
    StorePanel* store = market()->getCurrentPanel();
    ASSERT_NE(store, nullptr);
    const float width = float(GetParam().width);
    EXPECT_NEAR(store->getBackground()->getWorldBoundingBox().size.width, width, 1)
        << "the store's background leaves the market's frame showing";
    EXPECT_NEAR(store->getTopBar()->getWorldBoundingBox().size.width, heroHeader, 1)
        << "the store's header is narrower than the hero list's";
    keepPictureOnFailure("store");
}

// Raised, the market fills the window up to the battle's top band at every
// size (no band of sky between them), its close button on its top edge.
TEST_P(MarketScreensTest, TheRaisedMarketFillsTheRoomBelowTheTopBand) {
    openTab(ClickerMarket::kHeroList);
    const ui::Frame& frame = game()->screenContext().frame;
    const float bandBottom = frame.safeArea.getMaxY() - frame.px(142);
    const engine::Rect panel = named("marketBackground")->getWorldBoundingBox();
    EXPECT_NEAR(panel.getMaxY(), bandBottom, 1) << "the raised market's top stands apart from the battle's top band";
    const engine::Rect cross = named("btnMarketClose")->getWorldBoundingBox();
    EXPECT_TRUE(cross.getMinY() <= panel.getMaxY() + frame.px(4) && cross.getMaxY() >= panel.getMaxY())
        << "the close button floats apart from the market's top edge";
    keepPictureOnFailure("market");
}

}  // namespace
