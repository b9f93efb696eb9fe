// The market, the hero list and the hero upgrade list on the headless game:
// tabs and the sliding panel, mana refills, row reveal, level purchases and
// their wallet effects, touch handling of the list buttons, upgrades and the
// "Can't Purchase!" alert.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "GameFixture.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBArtifact.h"
#include "data/DBResourceInfo.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ScriptHooks.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/HeroUpgradeList.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillButton.h"
#include "ui/Widgets.h"

namespace {

using CC = ClickerCalculation;
using engine::Vec2;

// Amounts are compared as text made by the game's own conversion, so two BigNumbers count as equal
// when they print alike. An expected value has to pass through the same pair of functions as the
// actual one.
BigNumber num(const std::string& text) { return CC::getValueForText(text); }
std::string text(const BigNumber& v) { return CC::getTextForValue(v); }

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

// The world point at the centre of a node's box.
Vec2 centreOf(engine::Node* node) {
    // The content size is in the node's own unscaled space. Taking the centre there and converting
    // it to the world lets the node's scale and its parents' places apply, so a tap lands on what
    // is shown.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

Vec2 centreOfButton(ScrollableButton* button) { return centreOf(button); }

using gamefixture::tapAt;

// Without a recording audio engine the answer is -1, not 0, so a test that expects silence fails
// instead of passing because nothing was recorded.
int effectCount(const std::string& file) {
    auto* recorder = dynamic_cast<engine::AudioRecorder*>(engine::AudioEngine::getInstance());
    if (!recorder) return -1;
    int count = 0;
    for (const auto& e : recorder->events())
        if (e.op == "playEffect" && e.file == file) ++count;
    return count;
}

// The recorder keeps its events from the start of the run, so a test clears it right before the
// action whose sounds it counts.
void clearAudio() {
    if (auto* recorder = dynamic_cast<engine::AudioRecorder*>(engine::AudioEngine::getInstance()))
        recorder->clearEvents();
}

}  // namespace

class PanelsTest : public GameFixture {
protected:
    ClickerMarket* market() const { return ClickerMarket::sharedManager(); }
    std::vector<HeroData*>& heroes() const { return game()->heroList; }
    float s() const { return game()->scale; }

    void startBattle() {
        ASSERT_TRUE(runUntil([&] { return game()->battleNode && game()->battleNode->isGameStarted(); }, 3.0))
            << "the fight did not start";
        advance(0.2);  // the mana bar is built 0.1 s after the market
    }

    // Null for an id without a tab. tapTab passes the result straight on, so its argument has to
    // be the tag of one of the market's tabs.
    engine::MenuItemSprite* tab(int id) const {
        for (auto* item : market()->getTabButtons())
            if (item->getTag() == id) return item;
        return nullptr;
    }
    void tapTab(int id) { tapAt(centreOf(tab(id))); }

    // Opens the heroes tab and waits for the panel to stand.
    HeroList* openHeroList() {
        // The tap toggles: with the hero list already open it closes the market, and the instance
        // returned is then null. Call this while the market is down or another tab is up.
        tapTab(ClickerMarket::kHeroList);
        advance(0.5);
        return HeroList::getInstance();
    }

    void setCoins(const std::string& amount) { gamefixture::setStoredAmount(resource::kCoins, amount); }
    std::string coins() { return text(wallet()->amountOfResource(resource::kCoins)); }
    // Reads the stored amount where coins() reads the amount the wallet reports. Tests on damage
    // totals compare this one before and after a purchase.
    std::string storedBase(int id) { return text(wallet()->storedAmount(id)); }

    // Null while the hero's row has no cell. Tests ask for the button again at each use instead of
    // holding a pointer across a purchase or a reload.
    ScrollableButton* levelUpButton(HeroList* list, int dataIndex) {
        engine::TableViewCell* cell = list->cellForDataIndex(dataIndex);
        return cell ? cell->getChildByName<ScrollableButton*>("btnLevelUp") : nullptr;
    }

    // Changes the row in memory and in the database together, so the value holds both for the
    // running game and after relaunch(). The mana label is not touched; a test that reads it calls
    // updateScoreBar() first.
    void setMana(int amount) {
        DBResourceInfo* row = wallet()->getResourceInfo(resource::kMana);
        row->amount = std::to_string(amount);
        row->updateDatabase();
    }
};

// ---------------------------------------------------------------- market

TEST_F(PanelsTest, MarketStartsDownWithEveryTabUnselectedAndMarkersHidden) {
    startBattle();
    EXPECT_EQ(market()->getSelectedTab(), -1);
    EXPECT_EQ(market()->getOpenPanel(), -1);
    EXPECT_TRUE(market()->areTabsEnabled());
    // The node's position is the panel's middle, so half the height is added to get its top edge.
    // Testing the middle alone would accept a panel whose upper half still shows.
    EXPECT_LT(market()->getPanelNode()->getPositionY() + StorePanel::panelHeight(game()->screenContext().frame) / 2, 0)
        << "the panel is below the screen";
    EXPECT_FALSE(market()->getHeroMarker()->isVisible());
    EXPECT_FALSE(market()->getRewardMarker()->isVisible());
    ASSERT_EQ(market()->getTabButtons().size(), 5u);
    for (auto* item : market()->getTabButtons()) {
        auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(image, nullptr);
        // The chosen tab is told apart by its image file, which carries "-selected", so no such
        // name may appear before the first tap.
        EXPECT_EQ(image->getTextureFile().find("-selected"), std::string::npos) << item->getTag();
    }
}

TEST_F(PanelsTest, HeroTabRaisesTheHeroListAndTappingItAgainClosesIt) {
    startBattle();
    clearAudio();
    tapTab(ClickerMarket::kHeroList);
    EXPECT_EQ(market()->getSelectedTab(), 202);
    EXPECT_EQ(market()->getOpenPanel(), 202);
    // Read with no time passed since the tap: the tab is chosen and the list exists at once, while
    // the tabs stay disabled until the slide is over.
    EXPECT_FALSE(market()->areTabsEnabled()) << "tabs wait for the end of the rise";
    ASSERT_NE(HeroList::getInstance(), nullptr);
    EXPECT_EQ(market()->getCurrentPanel(), HeroList::getInstance());
    auto* image = dynamic_cast<engine::Sprite*>(tab(202)->getNormalImage());
    EXPECT_EQ(image->getTextureFile(), AssetPaths::ScoreBarButton + "btn-hero-selected.png");

    // A second tab tap during the rise is ignored.
    tapTab(ClickerMarket::kSkillList);
    EXPECT_EQ(market()->getSelectedTab(), 202);

    advance(0.3);
    EXPECT_TRUE(market()->areTabsEnabled());
    // Raised, the panel's lower edge stands on the bottom of the safe area: the expected middle is
    // that edge plus half the panel's height.
    EXPECT_FLOAT_EQ(market()->getPanelNode()->getPositionY(),
                    game()->safeArea.origin.y + StorePanel::panelHeight(game()->screenContext().frame) / 2);
    // One click for the tap that opened the list. The tap made during the rise added none, which
    // shows it was dropped and not merely delayed.
    EXPECT_EQ(effectCount(AssetPaths::Sound + "click.mp3"), 1);

    tapTab(ClickerMarket::kHeroList);
    EXPECT_TRUE(market()->isClosing());
    advance(0.3);
    EXPECT_EQ(market()->getSelectedTab(), -1);
    EXPECT_EQ(market()->getOpenPanel(), -1);
    EXPECT_TRUE(market()->areTabsEnabled());
    EXPECT_EQ(market()->getCurrentPanel(), nullptr);
    EXPECT_EQ(HeroList::getInstance(), nullptr);
    // The count runs on from the one click of the opening: 1 + 2 = 3.
    EXPECT_EQ(effectCount(AssetPaths::Sound + "click.mp3"), 3) << "a close clicks at its start and at its end";
}

TEST_F(PanelsTest, AnotherTabWhileUpReplacesThePanelWithoutSliding) {
    startBattle();
    ASSERT_NE(openHeroList(), nullptr);
    // The height is taken after the rise has ended. An equal height and no running action after
    // the second tap together rule out a slide, even one that has yet to move the panel.
    const float y = market()->getPanelNode()->getPositionY();
    tapTab(ClickerMarket::kSkillList);
    EXPECT_EQ(market()->getSelectedTab(), 204);
    EXPECT_EQ(market()->getOpenPanel(), 204);
    EXPECT_EQ(HeroList::getInstance(), nullptr) << "the hero list went at once";
    EXPECT_TRUE(market()->areTabsEnabled());
    EXPECT_EQ(market()->getPanelNode()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(market()->getPanelNode()->getPositionY(), y);
}

TEST_F(PanelsTest, RepeatedCloseDuringTheDescentEndsDownWithoutAnotherSlide) {
    startBattle();
    ASSERT_NE(openHeroList(), nullptr);
    market()->crossCallBack(nullptr);
    // 0.1 s leaves the descent unfinished, so the next close arrives while one is under way.
    // Without the wait the test would not reach that state.
    advance(0.1);
    market()->crossCallBack(nullptr);  // the close button again, halfway down
    advance(0.5);
    EXPECT_EQ(market()->getOpenPanel(), -1);
    EXPECT_EQ(market()->getSelectedTab(), -1);
    EXPECT_FALSE(market()->isClosing());
    EXPECT_TRUE(market()->areTabsEnabled());
    // After 0.5 s a descent begun by the first close is over; an action still running would mean
    // that the second close had started another.
    EXPECT_EQ(market()->getPanelNode()->getNumberOfRunningActions(), 0u);
    // Closed means closed: a close with nothing open changes nothing.
    clearAudio();
    // The state would read the same after a needless second close, so the click sound is what
    // shows it: a real close clicks, and here the count has to stay 0.
    market()->crossCallBack(nullptr);
    advance(0.5);
    EXPECT_EQ(effectCount(AssetPaths::Sound + "click.mp3"), 0);
    EXPECT_NE(openHeroList(), nullptr) << "the tabs still work";
}

TEST_F(PanelsTest, CloseDuringTheRiseWinsOverIt) {
    startBattle();
    tapTab(ClickerMarket::kHeroList);
    // The close comes before the rise is complete, when the tabs are still disabled. The end of
    // the rise must neither put the panel back up nor leave the tabs locked.
    advance(0.1);
    market()->crossCallBack(nullptr);
    advance(0.5);
    EXPECT_EQ(market()->getOpenPanel(), -1);
    EXPECT_LT(market()->getPanelNode()->getPositionY(), 0);
    EXPECT_TRUE(market()->areTabsEnabled());
}

TEST_F(PanelsTest, MarketDumpReportsPanelAndTab) {
    startBattle();
    openHeroList();
    // Stays null if no section is called "market", and the comparisons below then fail instead of
    // being skipped.
    nlohmann::json market;
    for (const auto& [name, fn] : engine::ScriptHooks::dumpSections())
        if (name == "market") market = fn();
    EXPECT_EQ(market["open_panel"], 202);
    EXPECT_EQ(market["selected_tab"], 202);
}

TEST_F(PanelsTest, HeroMarkerShowsWhenALevelIsAffordable) {
    startBattle();
    ASSERT_FALSE(heroes().empty());
    // Exactly the price of the next level, the smallest sum that has to count as affordable.
    setCoins(text(heroes()[0]->getBuyPriceForLevel(1)));
    // The marker does not follow the wallet at once; 1.1 s gives it time to, and the same wait is
    // used after the coins are taken away.
    advance(1.1);
    EXPECT_TRUE(market()->getHeroMarker()->isVisible());
    setCoins("0");
    advance(1.1);
    EXPECT_FALSE(market()->getHeroMarker()->isVisible());
}

TEST_F(PanelsTest, EmptyBattleBarIsRebuiltWithOnlyTheNewButtons) {
    startBattle();
    EXPECT_EQ(market()->getBattleBar()->getChildrenCount(), 0u);
    EXPECT_TRUE(skillButtons().empty());
    ASSERT_FALSE(game()->skillList.empty()) << "the catalogue has skills";
    // Marks the skill active directly, without a purchase, so the rebuild of the bar is the only
    // thing under test.
    game()->skillList[0]->mySkill->isActive = 1;
    market()->loadActiveSkillList();
    // The second call is the point of the test: a rebuild that added to the bar without emptying
    // it would leave two buttons for the one active skill.
    market()->loadActiveSkillList();
    ASSERT_EQ(skillButtons().size(), 1u);
    EXPECT_EQ(market()->getBattleBar()->getChildrenCount(), 1u);
    EXPECT_EQ(skillButtons()[0]->getParent(), market()->getBattleBar());
}

// ---------------------------------------------------------------- mana

TEST_F(PanelsTest, ManaRefillsOfflineByWholePeriodsUpToTheCapacity) {
    // A period is 30 s and the capacity 150. 95 s hold three periods, so 10 becomes 13; 29 s hold
    // none, so 0 stays 0; 3000 s would bring 100, but a full bar stays at 150.
    struct Case {
        int mana;
        int secondsAgo;  // of "ManaTime"; negative: ahead of the clock
        int expected;
    };
    const Case cases[] = {
        {10, 95, 13},                                        // three whole periods; the odd 5 s are dropped
        {149, 30, 150},    {150, 3000, 150}, {200, 0, 150},  // a stored amount above the capacity comes down
        {100, -3600, 100},                                   // the clock was set back: no mana is taken away
        {0, 29, 0},
    };
    startBattle();
    for (const Case& c : cases) {
        setMana(c.mana);
        // A negative secondsAgo puts the saved time ahead of the clock: -3600 writes the present
        // time plus one hour.
        settings()->setInteger64ForKey("ManaTime", GameApp::getTime() - c.secondsAgo);
        // Mana and time are written before the relaunch because the refill for the time away is
        // worked out when the game starts again.
        relaunch();
        startBattle();
        EXPECT_EQ(ClickerMarket::getManaAmount(), c.expected) << c.mana << " mana, " << c.secondsAgo << " s";
        EXPECT_EQ(queryInt("select amount from resources where resourceid = 106"), c.expected);
        // The saved time is the present one in every case, also where no mana was added or the
        // clock had gone back, so the same span is not counted again at the next start.
        EXPECT_EQ(settings()->getInteger64ForKey("ManaTime", 0), GameApp::getTime());
        EXPECT_EQ(market()->getManaLabel()->getString(), std::to_string(c.expected) + "/150");
    }
}

TEST_F(PanelsTest, FirstRunWritesManaTimeWithoutRefill) {
    // This has to be read before the battle starts, since starting it is what writes the key.
    EXPECT_FALSE(settings()->hasKey("ManaTime")) << "no earlier run";
    startBattle();
    EXPECT_EQ(settings()->getInteger64ForKey("ManaTime", 0), GameApp::getTime());
    EXPECT_EQ(ClickerMarket::getManaAmount(), 150);
    EXPECT_FLOAT_EQ(market()->getManaFill()->getPercentage(), 100.0f);
}

TEST_F(PanelsTest, ManaRefillsOneEveryThirtySeconds) {
    startBattle();
    setMana(140);
    // setMana() changes the stored amount alone; this brings the label to it, so the later reading
    // of 141 is measured from a known 140.
    market()->updateScoreBar();
    EXPECT_EQ(market()->getManaLabel()->getString(), "140/150");
    wall(31);
    advance(30.0);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 141);
    EXPECT_EQ(market()->getManaLabel()->getString(), "141/150");
    // The fill is a percentage of the capacity: 141 of 150 is 94.
    EXPECT_NEAR(market()->getManaFill()->getPercentage(), 141.0f / 150 * 100, 0.01);
    EXPECT_EQ(settings()->getInteger64ForKey("ManaTime", 0), GameApp::getTime());
    // A second period without another wall() call: the refill repeats as play goes on and is not a
    // single catch-up.
    advance(30.0);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 142);
}

// ---------------------------------------------------------------- hero list

TEST_F(PanelsTest, NewGameShowsOnlyTheTappingHeroEvenWithNothingAffordable) {
    startBattle();
    ASSERT_GE(heroes().size(), 2u);
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    // A new game has no coins, so this is the least the list may show: the first hero alone,
    // already counted as unlocked and saved under "TotalHeroList".
    EXPECT_EQ(list->getVisibleRows(), 1);
    EXPECT_EQ(game()->unlockedHeroCount, 1);
    EXPECT_EQ(settings()->getIntegerForKey("TotalHeroList", 0), 1);
    ASSERT_NE(list->cellForDataIndex(0), nullptr);
    EXPECT_TRUE(heroes()[0]->hero->isTappingHero());
    auto* button = levelUpButton(list, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalPath(), AssetPaths::ClickerButton + "btn-level-up-selected.png")
        << "an unaffordable level shows the dark button";
}

TEST_F(PanelsTest, RowsAppearUpToTheFirstUnaffordableHeroAndNeverShrink) {
    startBattle();
    // The coins that buy the first level of each of the first n heroes, n at
    // least 3, where hero n is the first to cost more than all before it.
    BigNumber reach = num("0");
    int n = 0;
    for (; n < int(heroes().size()); ++n) {
        const BigNumber p = heroes()[size_t(n)]->getBuyPriceForLevel(1);
        // reach is the highest price so far, not the sum: each of the first n heroes can be paid
        // for on its own. With prices 5, 50, 20, 100 it goes 5, 50, 50; at n = 3 the price 100 is
        // above 50, so the loop stops with n = 3 and 50 coins to set.
        if (n >= 3 && CC::isSmaller(reach, p)) break;
        if (CC::isSmaller(reach, p)) reach = p;
    }
    // Had the loop run to the end there would be no unaffordable hero to stop the reveal, and the
    // expected number of rows would prove nothing.
    ASSERT_LT(n, int(heroes().size())) << "a hero that costs more than the ones before it";
    setCoins(text(reach));
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getVisibleRows(), n);
    EXPECT_EQ(settings()->getIntegerForKey("TotalHeroList", 0), n);
    // Row 0 is the first hero; below it the latest revealed first.
    EXPECT_EQ(list->dataIndexForRow(0), 0);
    // With n = 3 the rows 0, 1, 2 show the heroes 0, 2, 1, so a row number is not a hero index
    // below the first row.
    for (int row = 1; row < n; ++row) EXPECT_EQ(list->dataIndexForRow(row), n - row) << row;
    EXPECT_EQ(list->cellForDataIndex(n - 1)->getName(),
              "heroRow" + std::to_string(heroes()[size_t(n - 1)]->myHero->heroId));

    // Taking the coins away must not hide a row again: the count is a high-water mark, kept in the
    // settings and read back after the relaunch.
    setCoins("0");
    advance(0.5);
    EXPECT_EQ(list->getVisibleRows(), n);
    relaunch();
    startBattle();
    EXPECT_EQ(openHeroList()->getVisibleRows(), n) << "the count survives a restart";
}

TEST_F(PanelsTest, EveryHeroNameEndsBeforeItsRowsLevelUpButton) {
    startBattle();
    setCoins("1e300");  // every hero affordable: every row revealed
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    advance(0.5);
    const long rows = list->numberOfCellsInTableView(list->getTable());
    // Guards the loop below: with fewer rows revealed, the names of the remaining heroes would go
    // unchecked.
    ASSERT_EQ(rows, long(heroes().size()));
    for (long idx = 0; idx < rows; ++idx) {
        // Asks the list itself for the cell of each index, so rows outside the visible part of the
        // table are measured as well.
        engine::TableViewCell* cell = list->tableCellAtIndex(list->getTable(), idx);
        auto* name = cell->getChildByName<engine::Label*>("lblName");
        auto* button = cell->getChildByName<ScrollableButton*>("btnLevelUp");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(button, nullptr);
        // Left-aligned: the text starts at the left end of the label's box.
        const float textRight = name->getBoundingBox().getMinX() +
                                StorePanel::createLabel(name->getString(), name->getFontSize())->getContentSize().width;
        // The label's box can be wider than its words, so the text is measured by a fresh label of
        // the same string and font size, and its width is added to the box's left end.
        EXPECT_LT(textRight, button->getBoundingBox().getMinX()) << name->getString();
        EXPECT_GE(name->getFontSize(), 16 * game()->scale) << name->getString() << " stays legible";
    }
}

TEST_F(PanelsTest, LevelUpButtonShowsAtTheRowsCellScale) {
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{480, 800}}) {
        windowWidth = w;
        windowHeight = h;
        // The window size is set before the relaunch so that the whole layout is built for it;
        // changing it under a running game would not test the same thing.
        relaunch();
        const std::string window = std::to_string(w) + "x" + std::to_string(h);
        startBattle();
        HeroList* list = openHeroList();
        ASSERT_NE(list, nullptr);
        engine::TableViewCell* cell = list->cellForDataIndex(0);
        ASSERT_NE(cell, nullptr);
        // The background has no name to search by here, so it is recognised by its image file. Its
        // scale is the scale of the whole row.
        engine::Sprite* bg = nullptr;
        for (engine::Node* child : cell->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->getTextureFile() == AssetPaths::ClickerStore + "bg-tableview-cell.png")
                bg = sprite;
        ASSERT_NE(bg, nullptr);
        auto* button = cell->getChildByName<ScrollableButton*>("btnLevelUp");
        ASSERT_NE(button, nullptr);
        const float cellScale = bg->getScaleX();
        // A new sprite of the button's image gives the art's unscaled size. For art 80 high in a
        // row scaled by 0.5 the button has to be 40 high, give or take one pixel.
        const engine::Size art = engine::Sprite::create(button->getNormalPath())->getContentSize();
        EXPECT_NEAR(button->getBoundingBox().size.height, art.height * cellScale, 1.0f) << window;
        EXPECT_LT(button->getBoundingBox().size.height, bg->getBoundingBox().size.height) << window;
    }
}

TEST_F(PanelsTest, TenLevelsFromLevelZeroAddTheHerosWholeContribution) {
    startBattle();
    ASSERT_GE(heroes().size(), 2u);
    setCoins("1e40");
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    // The latest revealed hero stands right below the first one.
    const int d = list->dataIndexForRow(1);
    ASSERT_GT(d, 0);
    HeroData* hero = heroes()[size_t(d)];
    ASSERT_FALSE(hero->hero->isTappingHero());
    // From level 0 the hero adds nothing yet to the damage total, so the ten levels must add its
    // whole damage and not a difference.
    ASSERT_EQ(hero->myHero->myHeroLevel, 0);
    list->setAmount(10);
    EXPECT_EQ(list->getAmountLabel()->getString(), "x10");

    BigNumber tenPrices = num("0");
    // The argument of getBuyPriceForLevel counts levels from the present one, so 1 to 10 are the
    // next ten prices. The sum is taken before the purchase, which shifts what those numbers stand
    // for.
    for (int k = 1; k <= 10; ++k) tenPrices = CC::addition(tenPrices, hero->getBuyPriceForLevel(k));
    EXPECT_EQ(text(list->getUpdatePrice(hero)), text(tenPrices));
    const std::string coinsBefore = coins();
    const std::string dpsBefore = storedBase(resource::kDps);
    // The damage at level 10 is asked for while the hero is still at 0; it serves as the expected
    // gain here and as the part to take off at the next purchase.
    const BigNumber contribution = hero->getDPSForSelectedLevel(10);
    ASSERT_FALSE(CC::isNumberZero(contribution));

    auto* button = levelUpButton(list, d);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalPath(), AssetPaths::ClickerButton + "btn-level-up.png");
    clearAudio();
    // The purchase goes through a tap on the real button, so touch handling, price, wallet and row
    // are tested as one path.
    tapAt(centreOfButton(button));

    EXPECT_EQ(hero->myHero->myHeroLevel, 10);
    EXPECT_EQ(text(hero->getDPS()), text(contribution));
    EXPECT_EQ(storedBase(resource::kDps), text(CC::addition(num(dpsBefore), contribution)));
    EXPECT_EQ(coins(), text(CC::subtraction(num(coinsBefore), tenPrices)));
    EXPECT_EQ(effectCount(AssetPaths::Sound + "buy.mp3"), 1);
    // The level is read from the database too; the checks above see only the objects in memory,
    // which would look right even if nothing had been saved.
    EXPECT_EQ(
        queryInt(("select my_hero_level from my_hero where hero_id = " + std::to_string(hero->myHero->heroId)).c_str()),
        10);
    // The row shows the new state at once.
    engine::TableViewCell* cell = list->cellForDataIndex(d);
    EXPECT_EQ(cell->getChildByName<engine::Label*>("lblLevel")->getString(), "10");
    EXPECT_EQ(cell->getChildByName<engine::Label*>("lblDPS")->getString(),
              CC::getAbbreviationForValue(contribution) + " DPS");
    EXPECT_EQ(cell->getChildByName("btnLevelUp")->getChildByName<engine::Label*>("lblLevelUp")->getString(), "x10");

    // Ten more: only the difference is added.
    const std::string dpsMid = storedBase(resource::kDps);
    tapAt(centreOfButton(levelUpButton(list, d)));
    EXPECT_EQ(hero->myHero->myHeroLevel, 20);
    // The stored total already holds the level 10 damage. If level 10 gives 50 and level 20 gives
    // 120, the total has to rise by 70; adding all 120 would count the first ten levels twice.
    EXPECT_EQ(storedBase(resource::kDps),
              text(CC::addition(num(dpsMid), CC::subtraction(hero->getDPSForSelectedLevel(20), contribution))));

    nlohmann::json heroesDump;
    for (const auto& [name, fn] : engine::ScriptHooks::dumpSections())
        if (name == "heroes") heroesDump = fn();
    // The section lists the heroes in the order of the game's list, so the data index d finds the
    // same hero in both.
    ASSERT_EQ(heroesDump.size(), heroes().size());
    EXPECT_EQ(heroesDump[size_t(d)]["level"], 20);
    EXPECT_EQ(heroesDump[size_t(d)]["hero_id"], hero->myHero->heroId);
}

TEST_F(PanelsTest, TappingHeroLevelRaisesTapDamage) {
    startBattle();
    HeroData* tapper = heroes()[0];
    ASSERT_EQ(tapper->myHero->myHeroLevel, 1);
    // Just the price of one level, so the purchase has to be allowed at equality and leave exactly
    // 0, in the wallet and on the list's own coin label.
    setCoins(text(tapper->getBuyPriceForLevel(1)));
    HeroList* list = openHeroList();
    tapAt(centreOfButton(levelUpButton(list, 0)));
    EXPECT_EQ(tapper->myHero->myHeroLevel, 2);
    // The first hero's levels raise the damage of a tap, stored under another resource than the
    // damage per second that the other heroes raise.
    EXPECT_EQ(storedBase(resource::kTapDamage), "2");
    EXPECT_EQ(coins(), "0");
    EXPECT_EQ(list->getCoinsLabel()->getString(), "0");
}

TEST_F(PanelsTest, OneLevelCostsTheNextLevelsPriceAtAnyLevel) {
    startBattle();
    HeroData* hero = heroes()[1];
    setCoins("1e40");
    HeroList* list = openHeroList();
    // Bought through the rules without a tap, to bring the hero to a level other than 0. At level
    // 0 a price counted from the start and one counted from the present level would be the same.
    ASSERT_TRUE(HeroList::buyHeroLevels(1, 9));
    ASSERT_EQ(hero->myHero->myHeroLevel, 9);
    EXPECT_EQ(text(list->getUpdatePrice(hero)), text(hero->getBuyPriceForLevel(1)))
        << "the list asks what the market's marker promises";
    list->setAmount(25);
    BigNumber sum = num("0");
    // From level 9, k = 1 to 25 are the prices of the levels 10 to 34.
    for (int k = 1; k <= 25; ++k) sum = CC::addition(sum, hero->getBuyPriceForLevel(k));
    EXPECT_EQ(text(list->getUpdatePrice(hero)), text(sum));
}

TEST_F(PanelsTest, UnaffordableLevelUpChangesNothing) {
    startBattle();
    // No coins are set: a new game has 0, so the tap reaches a button whose price is out of reach.
    HeroList* list = openHeroList();
    const std::string tapBefore = storedBase(resource::kTapDamage);
    clearAudio();
    tapAt(centreOfButton(levelUpButton(list, 0)));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 1);
    EXPECT_EQ(storedBase(resource::kTapDamage), tapBefore);
    EXPECT_EQ(coins(), "0");
    EXPECT_TRUE(AlertView::visibleAlerts().empty()) << "the list says nothing";
    EXPECT_EQ(effectCount(AssetPaths::Sound + "buy.mp3"), 0);
    // The first row by my_hero_id is the starting hero; its saved level must be untouched as well
    // as the one in memory.
    EXPECT_EQ(queryInt("select my_hero_level from my_hero order by my_hero_id limit 1"), 1);
}

TEST_F(PanelsTest, LevelUpButtonTapDoesNotOpenTheUpgradeListButARowTapDoes) {
    startBattle();
    setCoins("1e40");
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    auto hudHasUpgradeList = [&] {
        for (engine::Node* child : game()->hudLayer->getChildren())
            if (dynamic_cast<HeroUpgradeList*>(child)) return true;
        return false;
    };
    tapAt(centreOfButton(levelUpButton(list, 0)));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 2) << "the press bought a level";
    EXPECT_FALSE(hudHasUpgradeList());
    // The touch state is back at 0 after the button's tap, so nothing is left over that could turn
    // the next touch into a row tap.
    EXPECT_EQ(list->getTouchState(), 0);

    // The same row, away from its button: the portrait.
    engine::TableViewCell* cell = list->cellForDataIndex(0);
    engine::Node* portrait = nullptr;
    // The portrait is found by the "hero-" in its image's file name; it is a point of the row that
    // the button does not cover.
    for (engine::Node* child : cell->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->getTextureFile().find("hero-") != std::string::npos) portrait = sprite;
    ASSERT_NE(portrait, nullptr);
    // Hero 0 might be selected already; -1 makes sure that the 0 read afterwards was written by
    // the tap.
    game()->selectedHeroIndex = -1;
    tapAt(centreOf(portrait));
    EXPECT_TRUE(hudHasUpgradeList());
    EXPECT_EQ(game()->selectedHeroIndex, 0);
    // Still 2: the tap on the row opens the window and buys nothing.
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 2);
}

TEST_F(PanelsTest, AmountSelectorStepsThroughItsFourAmounts) {
    startBattle();
    HeroList* list = openHeroList();
    auto* menuButton = list->getChildByName("nodeLevelAmount");
    ASSERT_NE(menuButton, nullptr);
    const char* labels[] = {"x10", "x25", "x100", "x1"};
    const char* captions[] = {"x10", "x25", "x100", "LVL UP"};
    const int amounts[] = {10, 25, 100, 1};
    // The list starts at one level, so the first tap gives 10 and the fourth comes back to 1. At 1
    // the selector reads "x1" while the row's button reads "LVL UP", hence two sets of texts.
    for (int i = 0; i < 4; ++i) {
        tapAt(list->getAmountLabel()->convertToWorldSpace(Vec2(list->getAmountLabel()->getContentSize().width / 2,
                                                               list->getAmountLabel()->getContentSize().height / 2)));
        EXPECT_EQ(list->getAmount(), amounts[i]);
        EXPECT_EQ(list->getAmountLabel()->getString(), labels[i]);
        engine::TableViewCell* cell = list->cellForDataIndex(0);
        EXPECT_EQ(cell->getChildByName("btnLevelUp")->getChildByName<engine::Label*>("lblLevelUp")->getString(),
                  captions[i]);
        auto* price = cell->getChildByName("nodeScore")->getChildByName<engine::Label*>("lblAmountResource");
        // The price in the row follows the amount at once, without time passing or a purchase.
        EXPECT_EQ(price->getString(), CC::getAbbreviationForValue(HeroList::priceForLevels(heroes()[0], amounts[i])));
    }
}

TEST_F(PanelsTest, ScrollableButtonsTakeOneFingerAndDropAPressThatDrags) {
    startBattle();
    setCoins("1e40");
    HeroList* list = openHeroList();
    ASSERT_GE(list->getVisibleRows(), 2);
    const int other = list->dataIndexForRow(1);
    // The points are taken before any purchase and used for the whole test; the rows stay where
    // they are while the levels change.
    const Vec2 first = centreOfButton(levelUpButton(list, 0));
    const Vec2 second = centreOfButton(levelUpButton(list, other));

    // A second finger on another button is ignored while the first holds.
    dispatcher()->dispatchTouchBegan(1, first);
    EXPECT_TRUE(levelUpButton(list, 0)->isPressed());
    dispatcher()->dispatchTouchBegan(2, second);
    EXPECT_FALSE(levelUpButton(list, other)->isPressed());
    dispatcher()->dispatchTouchEnded(2, second);
    dispatcher()->dispatchTouchEnded(1, first);
    // One level for the first finger and none for the second: its release must not count as a tap
    // on a button it never held.
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 2);
    EXPECT_EQ(heroes()[size_t(other)]->myHero->myHeroLevel, 0);

    // Moves below one design point keep the press; one of a point drops it.
    dispatcher()->dispatchTouchBegan(1, first);
    dispatcher()->dispatchTouchMoved(1, first + Vec2(0.4f * s(), 0));
    // Two steps of 0.4 point end 0.8 from the start, still under one point, so the release buys
    // and the level goes from 2 to 3.
    dispatcher()->dispatchTouchMoved(1, first + Vec2(0.8f * s(), 0));
    EXPECT_TRUE(levelUpButton(list, 0)->isPressed());
    dispatcher()->dispatchTouchEnded(1, first + Vec2(0.8f * s(), 0));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 3);

    dispatcher()->dispatchTouchBegan(1, first);
    dispatcher()->dispatchTouchMoved(1, first + Vec2(0, 1.5f * s()));
    EXPECT_FALSE(levelUpButton(list, 0)->isPressed());
    // Dropping the press also frees the hold shared by these buttons, though the finger is still
    // down. If it stayed taken, no other button could be pressed afterwards.
    EXPECT_FALSE(ScrollableButton::isAnyButtonHeld());
    dispatcher()->dispatchTouchEnded(1, first + Vec2(0, 1.5f * s()));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 3) << "a dragged press buys nothing";
}

TEST_F(PanelsTest, AListRebuiltUnderAHeldButtonLeavesTheOtherButtonsWorking) {
    startBattle();
    setCoins("1e40");
    HeroList* list = openHeroList();
    dispatcher()->dispatchTouchBegan(1, centreOfButton(levelUpButton(list, 0)));
    ASSERT_TRUE(ScrollableButton::isAnyButtonHeld());
    // Rebuilds the rows while finger 1 is still down on one of their buttons. The hold has to end
    // with that button, since no release would reach it any more.
    list->getTable()->reloadData();
    EXPECT_FALSE(ScrollableButton::isAnyButtonHeld());
    // The finger's own end arrives after its button has gone and must do no harm; the tap that
    // follows then buys one level, from 1 to 2.
    dispatcher()->dispatchTouchCancelled(1, Vec2(0, 0));
    tapAt(centreOfButton(levelUpButton(list, 0)));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 2);
}

TEST_F(PanelsTest, APurchaseIsReadBackWholeAfterAKill) {
    startBattle();
    setCoins("1e40");
    openHeroList();
    const std::string coinsBefore = coins(), dpsBefore = storedBase(resource::kDps);
    // Taken before the purchase: priceForLevels counts from the hero's present level, so
    // afterwards it would give the price of the three levels after these.
    const BigNumber price = HeroList::priceForLevels(heroes()[1], 3);
    ASSERT_TRUE(HeroList::buyHeroLevels(1, 3));
    // No time passes between the purchase and the relaunch, so level, coins and damage must have
    // been saved by buyHeroLevels itself and not by a later periodic save.
    relaunch();  // killed right after the purchase
    startBattle();
    // heroes() is asked again after the relaunch and gives the newly loaded list; a HeroData
    // pointer kept from before must not be used here.
    EXPECT_EQ(heroes()[1]->myHero->myHeroLevel, 3);
    EXPECT_EQ(coins(), text(CC::subtraction(num(coinsBefore), price)));
    EXPECT_EQ(storedBase(resource::kDps), text(CC::addition(num(dpsBefore), heroes()[1]->getDPSForSelectedLevel(3))));
}

// ---------------------------------------------------------------- hero upgrade list

class HeroUpgradeListTest : public PanelsTest {
protected:
    // The first hero with upgrades, at a level that unlocks its first upgrade.
    int heroWithUpgrades() {
        // Finds the index alone, or -1 if no hero has upgrades; the level is left as it is, and
        // the tests set it with setLevel().
        for (size_t i = 0; i < heroes().size(); ++i)
            if (!heroes()[i]->hero->upgrades->empty()) return int(i);
        return -1;
    }
    // The hero is chosen through selectedHeroIndex, which has to be set before panel 203 is
    // opened. The first such panel on the HUD is returned, so an earlier one must be removed first
    // or it would be found instead.
    HeroUpgradeList* open(int heroIndex) {
        game()->selectedHeroIndex = heroIndex;
        game()->hudLayer->loadStorePanel(203);
        for (engine::Node* child : game()->hudLayer->getChildren())
            if (auto* panel = dynamic_cast<HeroUpgradeList*>(child)) return panel;
        return nullptr;
    }
    // Sets and saves the level without a purchase: no coins are taken and the damage totals do not
    // move, so a test of upgrades can measure the upgrade's effect alone.
    void setLevel(int heroIndex, int level) {
        heroes()[size_t(heroIndex)]->myHero->myHeroLevel = level;
        heroes()[size_t(heroIndex)]->myHero->updateDatabase();
    }
};

TEST_F(HeroUpgradeListTest, WithoutCoinsABuyShowsCantPurchaseAndChangesNothing) {
    startBattle();
    const int h = heroWithUpgrades();
    ASSERT_GE(h, 0) << "the catalogue has hero upgrades";
    const DBUpgrade& upgrade = (*heroes()[size_t(h)]->hero->upgrades)[0];
    // A free upgrade could be bought with 0 coins, and the refusal expected below would not come.
    ASSERT_FALSE(CC::isNumberZero(num(upgrade.upgradePrice)));
    // Exactly the unlock level, the lowest at which the row offers its BUY; one lower and it would
    // be locked.
    setLevel(h, upgrade.unlockLevel);
    HeroUpgradeList* panel = open(h);
    ASSERT_NE(panel, nullptr);
    engine::TableViewCell* row = panel->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    auto* buy = row->getChildByName("nodeBuy");
    ASSERT_NE(buy, nullptr);
    const std::string tapBefore = storedBase(resource::kTapDamage), dpsBefore = storedBase(resource::kDps);

    tapAt(centreOfButton(buy->getChildByName<ScrollableButton*>("btnBuy")));

    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView* alert = AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->getTitle(), "Can't Purchase!");
    EXPECT_EQ(alert->getParent(), ZoneHud::sharedManager()) << "on the HUD, above the market";
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"BUY", "LATER"}));
    // "0" is the list of a hero without upgrades, so the refused purchase has left no id in it.
    EXPECT_EQ(heroes()[size_t(h)]->myHero->upgradeList, "0");
    EXPECT_EQ(coins(), "0");
    EXPECT_EQ(storedBase(resource::kTapDamage), tapBefore);
    EXPECT_EQ(storedBase(resource::kDps), dpsBefore);
    EXPECT_TRUE(buy->isVisible()) << "still for sale";
    // Button 1 is LATER, counted from 0 in the titles above; it closes the alert.
    alert->pressButton(1);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(PanelsTest, ARefusedPurchaseOfAnyScreenPutsTheAlertOnTheHud) {
    startBattle();
    // The wallet is asked directly, with no panel open, so the alert cannot depend on the screen
    // that wanted to buy. The last argument says whether a refusal shows it.
    EXPECT_FALSE(Resources::sharedManager()->checkResourceAvailable(resource::kBucks, num("10"), true));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView* alert = AlertView::visibleAlerts().back();
    EXPECT_EQ(alert->getTitle(), "Can't Purchase!");
    EXPECT_EQ(alert->getMessage(), "You do not have enough resource to buy this item.");
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"BUY", "LATER"}));
    EXPECT_EQ(alert->getTag(), 1);
    EXPECT_EQ(alert->getParent(), ZoneHud::sharedManager());
    alert->pressButton(0);  // BUY asks the HUD for the store
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // Without the showing, or when affordable, nothing is put up.
    EXPECT_FALSE(Resources::sharedManager()->checkResourceAvailable(resource::kBucks, num("10"), false));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(HeroUpgradeListTest, ForSaleRowsKeepTheirTextClearOfTheBuyButton) {
    startBattle();
    int checked = 0;
    for (size_t h = 0; h < heroes().size(); ++h) {
        const auto& upgrades = *heroes()[h]->hero->upgrades;
        if (upgrades.empty()) continue;
        // The last upgrade's level opens the whole list as long as the unlock levels rise along
        // it. If one did not, its row would have no "nodeBuy" and the check below would say so.
        setLevel(int(h), upgrades.back().unlockLevel);  // every upgrade for sale
        HeroUpgradeList* panel = open(int(h));
        ASSERT_NE(panel, nullptr);
        for (long idx = 0; idx < long(upgrades.size()); ++idx) {
            engine::TableViewCell* row = panel->tableCellAtIndex(panel->getTable(), idx);
            engine::Node* buy = row->getChildByName("nodeBuy");
            ASSERT_NE(buy, nullptr);
            const float buttonLeft = buy->getChildByName("btnBuy")->getBoundingBox().getMinX();
            for (const char* name : {"lblName", "lblDescription"}) {
                auto* label = row->getChildByName<engine::Label*>(name);
                ASSERT_NE(label, nullptr);
                const engine::Rect box = label->getBoundingBox();
                // Left-aligned text wrapped in its box ends at the box's end at the latest.
                const float wide =
                    StorePanel::createLabel(label->getString(), label->getFontSize())->getContentSize().width;
                // The smaller of the two widths is where the text can end: words 300 wide in a box
                // of 200 wrap and end by 200, words 120 wide end at 120.
                EXPECT_LE(box.getMinX() + std::min(wide, box.size.width), buttonLeft) << label->getString();
            }
            ++checked;
        }
        // open() returns the first upgrade panel it finds, so this one has to go before the next
        // hero's is opened.
        panel->removeFromParentAndCleanup(true);
    }
    // Without this a catalogue with no upgrades would pass with nothing measured.
    EXPECT_GT(checked, 0);
}

TEST_F(HeroUpgradeListTest, BoughtUpgradeRaisesTheTotalOnceAndShowsBoughtWhenReopened) {
    startBattle();
    const int h = heroWithUpgrades();
    ASSERT_GE(h, 0);
    HeroData* hero = heroes()[size_t(h)];
    const DBUpgrade& upgrade = (*hero->hero->upgrades)[0];
    int kind = 0;
    std::string percent;
    // getEffect fills in which resource the upgrade raises and by how many percent; the rest of
    // the test follows that kind, whichever it is.
    ASSERT_TRUE(upgrade.getEffect(kind, percent));
    setLevel(h, upgrade.unlockLevel);
    // A percentage of a tiny total could vanish in the result, so the total is made large enough
    // for the raise to show.
    wallet()->addResource(kind, num("1000"));
    setCoins("1e40");
    const std::string before = storedBase(kind);
    const std::string coinsBefore = coins();
    HeroUpgradeList* panel = open(h);
    ASSERT_NE(panel, nullptr);
    auto* buy = panel->getTable()->cellAtIndex(0)->getChildByName("nodeBuy");
    const Vec2 point = centreOfButton(buy->getChildByName<ScrollableButton*>("btnBuy"));
    tapAt(point);

    EXPECT_EQ(hero->myHero->upgradeList, std::to_string(upgrade.upgradeId));
    // The raise is a percentage of the stored total before the purchase: 1000 and 50 percent give
    // 1000 + 1000 * 50 / 100 = 1500.
    const BigNumber raised =
        CC::addition(num(before), CC::division(CC::multiplication(num(before), num(percent)), 100));
    EXPECT_EQ(storedBase(kind), text(raised));
    EXPECT_EQ(coins(), text(CC::subtraction(num(coinsBefore), num(upgrade.upgradePrice))));
    // The open panel hides the BUY node and keeps it, which is why the same pointer can still be
    // asked; a panel opened later does not build one, as the end of the test shows.
    EXPECT_FALSE(buy->isVisible());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // The hidden button cannot buy it a second time, nor can the rules.
    tapAt(point);
    // Calls the rule directly, past the button. The coins would cover a second purchase, so only
    // the upgrade's being owned already can refuse it.
    EXPECT_FALSE(HeroUpgradeList::buyUpgrade(hero, 0, false));
    EXPECT_EQ(storedBase(kind), text(raised));
    EXPECT_EQ(hero->myHero->upgradeList, std::to_string(upgrade.upgradeId));

    panel->removeFromParentAndCleanup(true);
    panel = open(h);
    engine::TableViewCell* row = panel->getTable()->cellAtIndex(0);
    // A bought row has neither a BUY nor a lock; the lock has to be tested too, as a locked row
    // also lacks the BUY.
    EXPECT_EQ(row->getChildByName("nodeBuy"), nullptr);
    EXPECT_EQ(row->getChildByName("nodeLocked"), nullptr);
}

TEST_F(HeroUpgradeListTest, UpgradeBelowItsUnlockLevelIsLocked) {
    startBattle();
    const int h = heroWithUpgrades();
    ASSERT_GE(h, 0);
    const DBUpgrade& upgrade = (*heroes()[size_t(h)]->hero->upgrades)[0];
    ASSERT_GT(upgrade.unlockLevel, 0);
    // One level short, the highest level at which the upgrade is still locked.
    setLevel(h, upgrade.unlockLevel - 1);
    setCoins("1e40");
    HeroUpgradeList* panel = open(h);
    engine::TableViewCell* row = panel->getTable()->cellAtIndex(0);
    EXPECT_EQ(row->getChildByName("nodeBuy"), nullptr);
    auto* locked = row->getChildByName("nodeLocked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getChildByName<engine::Label*>("lblUnlockLevel")->getString(),
              "Unlock\nLvl " + std::to_string(upgrade.unlockLevel));
    // The displayed opacity includes what a node takes over from its parents, so this would fall
    // below 255 if the shade's dimming reached the caption.
    EXPECT_EQ(locked->getChildByName("lblUnlockLevel")->getDisplayedOpacity(), 255)
        << "the shade dims the icon, not its text";
    // With coins in plenty the level alone can be the reason for the refusal, and the rule holds
    // even without a button to press.
    EXPECT_FALSE(HeroUpgradeList::buyUpgrade(heroes()[size_t(h)], 0, false));
}

TEST_F(HeroUpgradeListTest, TapOutsideTheWindowClosesItAndInsideDoesNot) {
    startBattle();
    HeroUpgradeList* panel = open(0);
    ASSERT_NE(panel, nullptr);
    // Closing removes the panel from its parent, which may be its last owner. This reference keeps
    // it alive, so that getParent() can be asked afterwards.
    engine::RefPtr<HeroUpgradeList> keep(panel);
    tapAt(centreOf(panel->getChildByName("heroInfo")));
    EXPECT_NE(panel->getParent(), nullptr);
    const engine::Rect window = panel->getBackground()->getBoundingBox();
    // 20 px above the window's top edge, in the middle of the width, so the touch is outside the
    // window though still over the panel's full-screen layer.
    tapAt(Vec2(game()->windowSize.width / 2, window.getMaxY() + 20));
    EXPECT_EQ(panel->getParent(), nullptr);
}

// ---------------------------------------------------------------- tutorial goals

namespace {

// A goal chain standing at one goal, as the tutorial leaves it.
class StandingGoal : public Goal {
public:
    // The goal is set after init, so the chain stands at the given one whatever init leaves there.
    // The object goes to the autorelease pool; callers add it to the HUD layer at once, which then
    // holds it.
    static StandingGoal* at(int goal) {
        auto* g = new StandingGoal();
        g->init(GameApp::sharedApplication()->screenContext());
        g->currentGoal = goal;
        g->autorelease();
        return g;
    }
};

}  // namespace

TEST_F(PanelsTest, DuringGoalOneNoTabRespondsAndTheMarkersStayAsTheyAre) {
    startBattle();
    game()->hudLayer->addChild(StandingGoal::at(1));
    setCoins("1e40");
    // The same coins and wait would show the marker in a game without a goal, so a hidden marker
    // here is the goal's doing.
    advance(1.1);
    EXPECT_FALSE(market()->getHeroMarker()->isVisible()) << "the markers wait for the tutorial";
    // The tags of the market's five tabs, the hero tab included, which only the next goal lets
    // through.
    for (int id : {205, 204, 202, 206, 207}) {
        tapTab(id);
        EXPECT_EQ(market()->getSelectedTab(), -1) << id;
    }
}

TEST_F(PanelsTest, DuringGoalTwoOnlyTheHeroTabAndTheFirstRowsButtonWork) {
    startBattle();
    setCoins("1e40");
    ASSERT_NE(openHeroList(), nullptr);  // every row revealed while no goal ran
    market()->crossCallBack(nullptr);
    advance(0.5);
    // The goal is added after the rows have been revealed. During it the list might show the first
    // row alone, and there would be no second row to test.
    game()->hudLayer->addChild(StandingGoal::at(2));

    tapTab(ClickerMarket::kSkillList);
    EXPECT_EQ(market()->getSelectedTab(), -1);
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(market()->getOpenPanel(), 202);

    // The amount selector and every other row wait for the tutorial.
    list->amountCallBack(nullptr);
    EXPECT_EQ(list->getAmount(), 1);
    const int other = list->dataIndexForRow(1);
    ASSERT_GT(other, 0);
    tapAt(centreOfButton(levelUpButton(list, other)));
    EXPECT_EQ(heroes()[size_t(other)]->myHero->myHeroLevel, 0);
    // Row 0 may sell its level during this goal but not open the upgrade window, so even the
    // permitted row is refused here.
    list->loadHeroUpgradeList(0);
    for (engine::Node* child : game()->hudLayer->getChildren())
        EXPECT_EQ(dynamic_cast<HeroUpgradeList*>(child), nullptr);

    // The first row's button buys, and the market closes for the next step.
    tapAt(centreOfButton(levelUpButton(list, 0)));
    EXPECT_EQ(heroes()[0]->myHero->myHeroLevel, 2);
    EXPECT_TRUE(market()->isClosing());
    advance(0.5);
    EXPECT_EQ(market()->getOpenPanel(), -1);
}

// ---------------------------------------------------------------- panel base

TEST_F(PanelsTest, FullScreenPanelHoldsEveryTouchUntilItsCloseButton) {
    startBattle();
    StorePanel* panel = StorePanel::create(game()->screenContext());
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<StorePanel> keep(panel);
    panel->loadCrossButton();
    panel->loadTitle("First");
    // Set twice on purpose: the second title has to take the place of the first, not lie over it.
    panel->loadTitle("Second");
    game()->hudLayer->addChild(panel, 1);
    // 127 of 255, about half: the battle stays visible through the layer that takes its touches.
    EXPECT_EQ(panel->getChildByName("colorBackground")->getOpacity(), 127);
    int titles = 0;
    for (engine::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) titles += label->getString() == "Second";
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(panel->getTitle()->getString(), "Second");

    tapAt(Vec2(360, 640));
    // The same point is tapped again once the panel is closed, and then it does start an attack.
    // That second half proves the point lies on the battle, so the silence here is due to the
    // panel.
    EXPECT_FALSE(game()->battleNode->isAttackInProgress()) << "the battle under the panel got no tap";
    tapAt(centreOf(panel->getCrossButton()));
    EXPECT_EQ(panel->getParent(), nullptr);
    tapAt(Vec2(360, 640));
    EXPECT_TRUE(game()->battleNode->isAttackInProgress());
}

TEST_F(PanelsTest, ResourceWidgetShowsTheResourcesIconAndAmount) {
    startBattle();
    engine::Node* widget = ui::loadResourceNodeForScore(game()->screenContext().frame, resource::kBucks, "12.34K");
    // The widget carries the resource's id as its tag, so code that holds only the node can tell
    // which resource it shows.
    EXPECT_EQ(widget->getTag(), resource::kBucks);
    auto* amount = widget->getChildByName<engine::Label*>("lblAmountResource");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "12.34K");
    bool icon = false;
    for (engine::Node* child : widget->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            icon = icon || sprite->getTextureFile() == AssetPaths::ResourcesBar + "r-2.png";
    EXPECT_TRUE(icon);
    EXPECT_GT(widget->getContentSize().width, amount->getContentSize().width / 2);
}

TEST_F(PanelsTest, ResourceWidgetAmountStartsRightOfItsIconAndThePairIsCentred) {
    startBattle();
    for (const std::string text : {"5", "12.34K", "999.99AA"}) {
        // Built with the amount, and built small then given the amount (a list's prices change in place).
        for (const bool updated : {false, true}) {
            engine::Node* widget =
                ui::loadResourceNodeForScore(game()->screenContext().frame, resource::kCoins, updated ? "1" : text);
            // The small "1" is replaced by the longer text in place. An update that changed the
            // string but not the positions would leave the pair off centre, which building anew
            // could never show.
            if (updated) ui::updateResourceNodeForScore(game()->screenContext().frame, widget, text);
            auto* amount = widget->getChildByName<engine::Label*>("lblAmountResource");
            engine::Sprite* icon = nullptr;
            for (engine::Node* child : widget->getChildren())
                if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) icon = sprite;
            ASSERT_NE(amount, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(amount->getString(), text);
            const engine::Rect iconBox = icon->getBoundingBox();
            // Left-aligned text begins at the left end of the label's box.
            const float textLeft = amount->getBoundingBox().getMinX();
            // The label's box may be wider than the text, so the right end comes from a fresh
            // label measured at the amount's font size.
            const float textRight =
                textLeft + StorePanel::createLabel(text, 24 * game()->scale)->getContentSize().width;
            EXPECT_GE(textLeft, iconBox.getMaxX()) << text << ": the amount does not run over the icon";
            // The node's own origin is x = 0, so the middle between the icon's left and the text's
            // right has to lie near 0: from -40 to 44 it is 2, within the 10 allowed at scale 1.
            EXPECT_NEAR((iconBox.getMinX() + textRight) / 2, 0, 10 * game()->scale) << text << ": centred on the node";
        }
    }
}

TEST_F(PanelsTest, AnArtifactDiscountReachesThePricesOfTheOpenList) {
    startBattle();
    HeroList* list = openHeroList();
    ASSERT_NE(list, nullptr);
    // The price before any artifact is owned, the mark against which each one is tried.
    const BigNumber before = HeroList::priceForLevels(heroes()[0], 1);
    int discount = 0;
    for (const DBArtifact* artifact : DBArtifact::getAllArtifactInfo()) {
        ArtifactData* owned = ArtifactData::createArtifactInDatabase(artifact->artifactId);
        // Null means that no artifact was made for this id, and the search goes on with the next.
        if (!owned) continue;
        owned->myArtifact->myArtifactLevel = 4;  // a level with a bonus
        // The discount is found by its effect on the price and not by a fixed id, so the test
        // holds when the catalogue changes. Artifacts tried earlier stay owned, but none of them
        // had lowered the price.
        if (CC::isSmaller(HeroList::priceForLevels(heroes()[0], 1), before)) {
            discount = artifact->artifactId;
            break;
        }
    }
    ASSERT_NE(discount, 0) << "no artifact lowers hero prices";
    // The list was open all along and nothing tells it of the artifact; within 0.3 s it has to
    // pick up the new price by itself.
    advance(0.3);
    auto* price =
        list->cellForDataIndex(0)->getChildByName("nodeScore")->getChildByName<engine::Label*>("lblAmountResource");
    EXPECT_EQ(price->getString(), CC::getAbbreviationForValue(HeroList::priceForLevels(heroes()[0], 1)));
    // Both prices are shown abbreviated and could round to the same text. This makes sure that
    // they differ, so the check above cannot pass on a label that was never updated.
    EXPECT_NE(price->getString(), CC::getAbbreviationForValue(before));
}
