// The prestige loop on the headless game: the prestige tab (points offered,
// the reset and its alerts, the merchant deals and their daily stock), the
// artifact tab with its buy animation and upgrade window, and the achievement
// list with its collect buttons.
#include <sqlite3.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ScriptDriver.h"
#include "engine/ScriptHooks.h"
#include "engine/Sprite.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AchievementList.h"
#include "panels/AlertView.h"
#include "panels/ArtifactBuyPanel.h"
#include "panels/ArtifactList.h"
#include "panels/ArtifactUpdatePanel.h"
#include "panels/ClickerMarket.h"
#include "panels/HeroList.h"
#include "panels/HeroSoulPanel.h"
#include "panels/ScrollableButton.h"

namespace {

using CC = ClickerCalculation;

// Tests compare numbers through this text form, so a failed EXPECT_EQ prints two readable strings.
std::string text(const BigNumber& v) { return CC::getTextForValue(v); }
// The way back from text, used to build expected amounts and to do arithmetic on amounts saved
// earlier as strings.
BigNumber num(const std::string& t) { return CC::getValueForText(t); }

// The first node of that name under the running scene (depth first).
engine::Node* find(engine::Node* from, const std::string& name) {
    // A null start gives a null result, so calls can be nested: find(find(panel, "btnOthers1"),
    // "lblStock") yields null when the outer node is missing.
    if (!from) return nullptr;
    if (from->getName() == name) return from;
    // Children are searched in their order and the first hit ends the search. Labels such as
    // lblAmountResource occur under more than one parent, so callers narrow the search to one
    // button, panel or cell first.
    for (engine::Node* child : from->getChildren())
        if (engine::Node* hit = find(child, name)) return hit;
    return nullptr;
}

// The alert at the back of the visible list, or null when none is shown. Tests also use the null
// to assert that an action raised no alert.
AlertView* topAlert() {
    const auto& alerts = AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

}  // namespace

// Fixture for the prestige loop. A test usually calls startBattle or playAtZone, then open for a
// market tab, triggers a panel callback, and answers the resulting alert with press. Amounts are
// read back through the wallet, the settings or SQL, so both the live objects and the saved state
// are checked.
class PrestigeTest : public GameFixture {
protected:
    // Asked for on each call rather than kept, so no pointer is carried across a relaunch.
    ClickerMarket* market() const { return ClickerMarket::sharedManager(game()->screenContext()); }
    engine::Node* scene() const { return runningScene(); }
    std::string amount(int id) { return text(wallet()->amountOfResource(id)); }

    // Waits up to three seconds for the fight. A failed ASSERT returns only from this helper; the
    // test that called it goes on with its next line.
    void startBattle() {
        ASSERT_TRUE(runUntil([&] { return battle() && battle()->isGameStarted(); }, 3.0)) << "the fight did not start";
        advance(0.2);
    }
    // A saved game at that zone with some progress: heroes, coins, bucks.
    void playAtZone(int zone) {
        // Zone and opponent go into the saved settings first and the relaunch follows, so the game
        // comes up at that point the way a real save would.
        settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, zone);
        // Opponent 3 rather than 0, so that a reset putting the index back to 0 is visible.
        settings()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 3);
        relaunch();
        startBattle();
        // Tests read the coin balance after this setup instead of assuming 5000, since hero levels
        // are bought below.
        wallet()->addResource(resource::kCoins, num("5000"));
        // The 100 bucks are a known starting point: at 5 bucks a deal, five gold bags leave 75.
        wallet()->addResource(resource::kBucks, num("100"));
        HeroList::buyHeroLevels(0, 10);
        HeroList::buyHeroLevels(1, 1);
    }
    // Selects the tab and runs half a second of game time, so its nodes are in place before a test
    // looks them up.
    void open(int tab) {
        market()->setButton(tab);
        advance(0.5);
    }
    // Answers the top alert by button position; in the reset question 0 is NO and 1 goes ahead.
    // False means no alert was up, so ASSERT_TRUE(press(0)) also proves that the alert existed.
    // The short advance lets the alert finish closing.
    bool press(int button) {
        AlertView* alert = topAlert();
        if (!alert) return false;
        alert->pressButton(button);
        advance(0.1);
        return true;
    }
    // The achievement's progress is stored as text; std::stoi throws if it does not start with a
    // number, which fails the test.
    int achievementCounter(int kind) { return std::stoi(AchievementData::getCurrentStepValue(kind, "0")); }
};

// ---------------------------------------------------------------- points and reset

TEST_F(PrestigeTest, PointsOfAResetFollowTheZone) {
    // Zones 50 and 51 sit on either side of the threshold: 50 still pays nothing and 51 is the
    // first paying zone listed, with 220.
    const struct {
        int zone;
        const char* points;
    } cases[] = {{1, "0"}, {50, "0"}, {51, "220"}, {55, "358"}, {60, "582"}};
    // The zone is streamed into the message, because otherwise a failure in the loop would not say
    // which row broke.
    for (const auto& c : cases) EXPECT_EQ(text(DBZone::getPrestigePoints(c.zone)), c.points) << c.zone;
    // Far zones still pay, and more the further: the power term never leaves the numbers.
    EXPECT_TRUE(CC::isSmaller(DBZone::getPrestigePoints(1000), DBZone::getPrestigePoints(14000)));
    // Three zones compared in a chain: 1000 pays less than 14000, which pays less than 50000.
    EXPECT_TRUE(CC::isSmaller(DBZone::getPrestigePoints(14000), DBZone::getPrestigePoints(50000)));
    // An artifact giving "% Prestige Point Increase" adds its share.
    int phoenix = 0;
    // Looks through the catalogue for an artifact whose level entry at index 1 has effects
    // beginning with "315,". rfind with position 0 is a starts-with check, and the size test keeps
    // index 1 in range. There is no break, so the last match wins.
    for (const DBArtifact* a : DBArtifact::getAllArtifactInfo())
        if (a->levels->size() > 1 && (*a->levels)[1].effects.rfind("315,", 0) == 0) phoenix = a->artifactId;
    // Zero still means that no artifact matched; creating one with that id would make the rest
    // meaningless.
    ASSERT_NE(phoenix, 0);
    ArtifactData* a = ArtifactData::createArtifactInDatabase(phoenix);
    // The artifact's bonus as a percentage. The expected value below is 220 + 220 * t / 100, so a
    // t of 10 would give 220 + 22 = 242.
    const BigNumber t = a->getPercentage(315);
    EXPECT_EQ(text(DBZone::getPrestigePoints(51)),
              text(CC::addition(num("220"), CC::division(CC::multiplication(num("220"), t), 100))));
}

// Walks the whole reset from the panel: NO first, then the confirmed reset, then a relaunch,
// checking what is paid, what is cleared and what is kept.
TEST_F(PrestigeTest, ResetAtZone51PaysThePointsOnceAndStartsAgain) {
    playAtZone(51);
    // Owned before the reset so that the count of 1 afterwards shows artifacts survive it.
    ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[0]->artifactId);
    // Set to something other than 0, so that the 0 found later must come from the reset.
    settings()->setIntegerForKey(SettingsKeys::TotalHeroList, 3);
    open(ClickerMarket::kHeroSoulPanel);
    HeroSoulPanel* panel = HeroSoulPanel::getInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->getPrestigePoints()), "220");

    panel->resetCallBack(nullptr);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->getTitle(), "Reset?");
    EXPECT_EQ(topAlert()->getMessage(), "Do you want to reset for 220 Pestige point?");
    ASSERT_TRUE(press(0));  // NO changes nothing
    EXPECT_EQ(DBZone::getZoneId(), 51);
    EXPECT_EQ(amount(resource::kPrestige), "0");

    // The first alert was answered with NO, so the question has to be raised again before it can
    // be accepted.
    panel->resetCallBack(nullptr);
    ASSERT_TRUE(press(1));
    EXPECT_EQ(amount(resource::kPrestige), "220");
    // The lifetime total grows by the same 220 as the spendable points; on a first reset the two
    // are equal.
    EXPECT_EQ(amount(resource::kLifetimePrestige), "220");
    EXPECT_EQ(amount(resource::kCoins), "0");
    EXPECT_EQ(amount(resource::kBucks), "0");
    // One maximum covers every hero: a single hero left with levels would lift it above 0.
    EXPECT_EQ(queryInt("SELECT max(my_hero_level) FROM my_hero"), 0);
    // Counts skills that keep a level, an active flag or an enabled flag; a leftover in just one
    // of the three columns is enough to fail.
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_skill WHERE my_level<>0 OR is_active<>0 OR is_enable<>0"), 0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_artifact"), 1);
    EXPECT_EQ(DBZone::getZoneId(), 1);
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, -1), 0);
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::TotalHeroList, -1), 0);
    EXPECT_EQ(achievementCounter(AchievementData::kPrestiges), 1);
    EXPECT_TRUE(market()->isClosing());
    // The battle shows the award once, after its stage reloads.
    EXPECT_TRUE(runUntil([&] { return game()->pendingPrestigeReward.empty(); }, 3.0));
    // The battle object must have moved to zone 1 as well, not only the stored zone checked above.
    EXPECT_EQ(battle()->getZoneId(), 1);

    // The same after a restart: the reset was saved whole.
    relaunch();
    // The amounts below now come from what was saved, not from objects that were still in memory.
    startBattle();
    EXPECT_EQ(amount(resource::kPrestige), "220");
    EXPECT_EQ(DBZone::getZoneId(), 1);
}

// The reset fills the mana again: the bar says so at once, not at the next
// refill tick (which changes nothing at a full bar, so it never did).
TEST_F(PrestigeTest, TheManaBarShowsTheRefilledManaAfterAReset) {
    playAtZone(51);
    DBResourceInfo* mana = wallet()->getResourceInfo(resource::kMana);
    // The row is changed directly, saved, and the bar redrawn by hand, so the label starts at
    // 80/150 without any skill being cast.
    mana->amount = "80";
    mana->updateDatabase();
    market()->updateScoreBar();
    // Looks the label up on each call, so the text is read from whatever bar is in the scene at
    // that moment.
    auto manaText = [&] { return dynamic_cast<engine::Label*>(find(scene(), "lblMana"))->getString(); };
    ASSERT_EQ(manaText(), "80/150");
    // Performs the reset directly with the points on offer, without the question and its buttons.
    ASSERT_TRUE(HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(),
                                            HeroSoulPanel::currentPrestigePoints()));
    ASSERT_EQ(amount(resource::kMana), "150");
    // No game time has passed since the reset, so the new text can only come from the reset
    // itself.
    EXPECT_EQ(manaText(), "150/150");
    // Later ticks must leave a full bar alone: the text stays at 150/150 and does not climb past
    // it.
    advance(31);
    EXPECT_EQ(manaText(), "150/150");
}

// The bot (and many a player) resets right after losing a boss at the wall:
// the new run must walk through zone 1 to its boss, not farm its ninth
// opponent with the fight button hidden.
TEST_F(PrestigeTest, AResetAfterALostBossStartsTheNewRunFighting) {
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 55);
    // Opponent index 9 puts the saved game at the zone's boss, which the isBossFightRunning check
    // below confirms.
    settings()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 9);
    relaunch();
    startBattle();
    advance(1);
    ASSERT_TRUE(battle()->isBossFightRunning());
    // Leaving the boss drops the battle into the farming state, the state that must not leak into
    // the new run.
    battle()->leaveUsCallBack(nullptr);
    ASSERT_EQ(battle()->getStateName(), "farming");

    ASSERT_TRUE(HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(),
                                            HeroSoulPanel::currentPrestigePoints()));
    EXPECT_TRUE(runUntil([&] { return game()->pendingPrestigeReward.empty(); }, 3.0));
    EXPECT_EQ(battle()->getZoneId(), 1);
    // Index 0, boss mode on, the fighting state and a hidden fight button belong together: the run
    // starts at the first opponent and will reach its boss without the player asking.
    EXPECT_EQ(battle()->getOpponentIndex(), 0);
    EXPECT_TRUE(battle()->isBossMode());
    EXPECT_EQ(battle()->getStateName(), "fighting");
    EXPECT_FALSE(battle()->getFightButton()->isVisible());
}

// Zone 50 is the last zone listed with no points, so this is the closest case to a reset that
// pays.
TEST_F(PrestigeTest, NoPointsBelowZone51GiveTheCantResetAlert) {
    playAtZone(50);
    open(ClickerMarket::kHeroSoulPanel);
    HeroSoulPanel::getInstance()->resetCallBack(nullptr);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->getTitle(), "Can't Reset?");
    EXPECT_EQ(topAlert()->getMessage(), "You don't get enough prestige point to reset?");
    EXPECT_EQ(topAlert()->getButtonTitles(), std::vector<std::string>{"OK"});
    press(0);
    // The refusal is also in performReset itself, so a caller that skips the alert cannot reset
    // for zero points either.
    EXPECT_FALSE(HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(),
                                             HeroSoulPanel::currentPrestigePoints()));
    EXPECT_EQ(DBZone::getZoneId(), 50);
}

// ---------------------------------------------------------------- deals

TEST_F(PrestigeTest, GoldBagsFiveADayThenCantUseUntilTomorrow) {
    playAtZone(12);
    open(ClickerMarket::kHeroSoulPanel);
    HeroSoulPanel* panel = HeroSoulPanel::getInstance();
    // The expected bag is 60 times the reward for zone 12 with these arguments, worked out here
    // separately from the panel.
    const BigNumber bag = CC::multiplication(DBZone::getZoneReward(12, 1, false), num("60"));
    EXPECT_EQ(text(panel->getGoldBagValue()), text(bag));
    const std::string coinsBefore = amount(resource::kCoins);
    // Counting from 1 makes 5 - i the stock left after each purchase: 4, 3, 2, 1 and finally 0.
    for (int i = 1; i <= 5; ++i) {
        panel->setGoldBag();
        ASSERT_NE(topAlert(), nullptr);
        EXPECT_EQ(topAlert()->getTitle(), "Gold Bag?");
        EXPECT_EQ(topAlert()->getMessage(),
                  "Do you want to get " + CC::getAbbreviationForValue(bag) + " coins for 5 bucks?");
        press(1);
        EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::TagGoldBag, -1), 5 - i);
        // The stock label is searched for under the gold bag's own button, so that another deal's
        // label cannot be picked up by mistake.
        auto* stock = dynamic_cast<engine::Label*>(find(find(panel, "btnOthers1"), "lblStock"));
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->getString(), std::to_string(5 - i) + " in stock");
    }
    // Five bags at 5 bucks each: 100 - 25 = 75.
    EXPECT_EQ(amount(resource::kBucks), "75");
    EXPECT_EQ(dynamic_cast<engine::Label*>(find(panel, "lblBucks"))->getString(), "75");
    // An exact equality: the balance read before the loop plus five bags. Nothing else may pay
    // coins while the loop runs.
    EXPECT_EQ(amount(resource::kCoins), text(CC::addition(num(coinsBefore), CC::multiplication(bag, num("5")))));
    EXPECT_FALSE(market()->isClosing());  // the gold bag keeps the panel open

    // The sixth attempt goes straight to the out of stock alert; no purchase question comes first
    // and no bucks leave the wallet.
    panel->setGoldBag();
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->getTitle(), "Can't Use");
    EXPECT_EQ(topAlert()->getMessage(), "Out Of Stock\nCome back tomorrow");
    press(0);
    EXPECT_EQ(amount(resource::kBucks), "75");

    // A clock put back a day refills nothing; the next calendar day does.
    wall(-86400);
    HeroSoulPanel::refreshDailyStock();
    EXPECT_EQ(HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag), 0);
    // Two days forward after one day back leaves the clock one day past the day of the purchases.
    wall(2 * 86400);
    // Closing and opening the tab again is what refills here; refreshDailyStock is not called
    // directly this time.
    market()->crossCallBack(nullptr);
    advance(0.5);
    open(ClickerMarket::kHeroSoulPanel);
    for (int deal : {HeroSoulPanel::kAutoTapper, HeroSoulPanel::kGoldBag, HeroSoulPanel::kMagnet})
        EXPECT_EQ(HeroSoulPanel::getInstance()->getStock(deal), 5) << deal;
}

// Bags bought on day D, a start with the clock on D-1, then one on D: the
// day stays D, so D brings no second stock. A day more than two ahead of
// today is damaged: today replaces it, and the next day refills.
TEST_F(PrestigeTest, AClockSetBackADayBringsNoSecondDailyStock) {
    playAtZone(12);
    open(ClickerMarket::kHeroSoulPanel);
    for (int bag = 0; bag < 5; ++bag)
        EXPECT_TRUE(HeroSoulPanel::buyDeal(GameApp::sharedApplication()->screenContext(), HeroSoulPanel::kGoldBag));
    // Day D as the game stored it, kept to compare with after each change of the clock.
    const std::string day = settings()->getStringForKey(SettingsKeys::OthersDate);
    wall(-86400);
    relaunch();
    startBattle();
    HeroSoulPanel::refreshDailyStock();
    // With the clock on D-1 the stored day stays D. Had it moved back, the return to D would look
    // like a new day and refill the stock.
    EXPECT_EQ(settings()->getStringForKey(SettingsKeys::OthersDate), day);
    wall(86400);
    relaunch();
    startBattle();
    HeroSoulPanel::refreshDailyStock();
    // Back on D the bags are still sold out, although the game was started twice in between.
    EXPECT_EQ(HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag), 0);

    settings()->setStringForKey(SettingsKeys::OthersDate, "2099-01-01");
    // The capture surrounds only the refresh, so the text holds what that call printed.
    // GetCapturedStderr ends the capture, and it must do so before the checks.
    testing::internal::CaptureStderr();
    HeroSoulPanel::refreshDailyStock();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("2099-01-01, more than two days ahead"), std::string::npos) << printed;
    EXPECT_EQ(settings()->getStringForKey(SettingsKeys::OthersDate), day);
    // Repairing the stored day does not count as a new day: the stock stays at 0 until the clock
    // moves on.
    EXPECT_EQ(HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag), 0);
    wall(86400);
    HeroSoulPanel::refreshDailyStock();
    // One day after the repaired date the normal refill works again.
    EXPECT_EQ(HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag), 5);
}

TEST_F(PrestigeTest, TheGoldBagPaysWhatItsAlertOffered) {
    playAtZone(12);
    open(ClickerMarket::kHeroSoulPanel);
    HeroSoulPanel* panel = HeroSoulPanel::getInstance();
    // Taken before the question is raised, as this is the amount the player is shown and must be
    // paid.
    const BigNumber offered = panel->getGoldBagValue();
    panel->setGoldBag();
    ASSERT_NE(topAlert(), nullptr);
    // The fight goes on under the tab: the zone moves before the player answers.
    DBZone::updateZoneData(20);
    // Makes sure the zone change really altered the bag's value; if both were equal, the last
    // check would pass whichever one was paid.
    ASSERT_NE(text(HeroSoulPanel::goldBagValue()), text(offered));
    const std::string coinsBefore = amount(resource::kCoins);
    press(1);
    EXPECT_EQ(amount(resource::kCoins), text(CC::addition(num(coinsBefore), offered)));
}

// Runs the same steps for both timed deals: buy through the alert, check the effect, the stock and
// the price, then try again while the deal is running.
TEST_F(PrestigeTest, AutoTapperAndMagnetStartOnceAndCloseTheMarket) {
    playAtZone(5);
    const struct {
        int deal;
        const char* title;
        const char* message;
        const char* stockKey;
        // A function rather than a value, so the state is asked of the battle after the purchase
        // and not when the table is built.
        std::function<bool()> running;
    } cases[] = {
        {HeroSoulPanel::kAutoTapper, "Auto Tapper?", "Do you want to start auto tapper for 5 bucks?",
         SettingsKeys::TagAutoTapper, [&] { return battle()->isAutoTapperRunning(); }},
        {HeroSoulPanel::kMagnet, "Magnet?", "Do you want enable magnet for 15m for 5 bucks?", SettingsKeys::TagMagnet,
         [&] { return battle()->isMagnetRunning(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        open(ClickerMarket::kHeroSoulPanel);
        HeroSoulPanel* panel = HeroSoulPanel::getInstance();
        const std::string bucks = amount(resource::kBucks);
        // A plain node with a tag takes the place of the deal button, as the callback picks the
        // deal by tag. The RefPtr keeps it alive, because it is used again after more frames have
        // run.
        engine::RefPtr<engine::Node> button(engine::Node::create());
        button->setTag(c.deal);
        panel->othersCallBack(button.get());
        ASSERT_NE(topAlert(), nullptr);
        EXPECT_EQ(topAlert()->getTitle(), c.title);
        EXPECT_EQ(topAlert()->getMessage(), c.message);
        press(1);
        EXPECT_TRUE(c.running());
        // The first purchase of the day takes the stock from 5 to 4; the same 4 is checked after
        // the refused attempts.
        EXPECT_EQ(settings()->getIntegerForKey(c.stockKey, -1), 4);
        EXPECT_EQ(amount(resource::kBucks), text(CC::subtraction(num(bucks), num("5"))));
        EXPECT_TRUE(market()->isClosing());
        advance(0.5);
        // While it runs the deal button does nothing at all.
        open(ClickerMarket::kHeroSoulPanel);
        HeroSoulPanel::getInstance()->othersCallBack(button.get());
        EXPECT_EQ(topAlert(), nullptr);
        // The direct call refuses as well, so the rule does not depend on the button.
        EXPECT_FALSE(HeroSoulPanel::buyDeal(GameApp::sharedApplication()->screenContext(), c.deal));
        EXPECT_EQ(settings()->getIntegerForKey(c.stockKey, -1), 4);
        // Closes the market so that the next deal starts from a closed panel, as the first one
        // did.
        market()->crossCallBack(nullptr);
        advance(0.5);
    }
}

// No helper adds bucks here, so the wallet cannot cover the price. The question still comes up,
// and the shortage is reported only after it is accepted.
TEST_F(PrestigeTest, ADealWithoutTheBucksChangesNothing) {
    open(ClickerMarket::kHeroSoulPanel);
    HeroSoulPanel::getInstance()->setGoldBag();
    press(1);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->getTitle(), "Can't Purchase!");
    // The stock is taken only with a successful payment: all five bags remain and no coins arrive.
    EXPECT_EQ(HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag), 5);
    EXPECT_EQ(amount(resource::kCoins), "0");
}

// ---------------------------------------------------------------- artifacts

// A damaged or edited slot count is held at the stated maximum, the tab
// builds only the rows in view however many slots there are, and the slot
// past the maximum is not sold.
TEST_F(PrestigeTest, AHugeSlotCountIsClampedAndTheTabBuildsOnlyItsRowsInView) {
    startBattle();
    settings()->setIntegerForKey(SettingsKeys::ArtifactSlotNumber, 1000000000);
    EXPECT_EQ(ArtifactData::getArtifactSlotNumber(), ArtifactData::kMaxSlots);
    // Far more bucks than needed, so the refusal to sell a slot can only come from the maximum.
    wallet()->addResource(resource::kBucks, num("1e12"));
    open(ClickerMarket::kArtifactList);
    ArtifactList* list = ArtifactList::getInstance();
    ASSERT_NE(list, nullptr);
    // The table reports a cell count for all the slots, though it builds only the cells in view;
    // the button count below proves the second half.
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTable()),
              ArtifactData::kMaxSlots / ArtifactList::kSlotsPerRow + 2);
    int buttons = 0;
    // A std::function, because the lambda has to call itself to walk the tree.
    std::function<void(engine::Node*)> count = [&](engine::Node* n) {
        if (dynamic_cast<ScrollableButton*>(n)) ++buttons;
        for (engine::Node* child : n->getChildren()) count(child);
    };
    count(list);
    // Without this lower bound an empty tab would pass the limit that follows.
    EXPECT_GT(buttons, 0);
    EXPECT_LT(buttons, 100) << "every slot of 100,000 was built";
    EXPECT_NE(find(list, "btnUpdateSlot0"), nullptr);

    const std::string bucks = amount(resource::kBucks);
    EXPECT_FALSE(ArtifactList::buySlot());
    EXPECT_EQ(amount(resource::kBucks), bucks) << "bucks paid for a slot that cannot be added";
    // The stored number is left as it was: the clamp is applied when the count is read, not
    // written back.
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::ArtifactSlotNumber, 0), 1000000000);
}

TEST_F(PrestigeTest, SlotsFullAsksForASlotAndABoughtSlotAddsAGridRow) {
    startBattle();
    // Four copies of one artifact fill the four starting slots; duplicates are allowed and each
    // takes a slot of its own.
    for (int i = 0; i < 4; ++i) ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[0]->artifactId);
    wallet()->addResource(resource::kPrestige, num("10000"));
    // Exactly the price of the fifth slot, so the balance is 0 after one purchase and the next
    // must fail.
    wallet()->addResource(resource::kBucks, num("20"));
    open(ClickerMarket::kArtifactList);
    ArtifactList* list = ArtifactList::getInstance();
    ASSERT_NE(list, nullptr);
    const float s = game()->scale;
    // Cell heights are given in design units, so the expected 160 is multiplied by the screen
    // scale.
    EXPECT_FLOAT_EQ(list->tableCellSizeForIndex(list->getTable(), 0).height, 160 * s);
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTable()), 2) << "one row of slots, then the empty row";
    list->buyArtifactCallBack(nullptr);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->getTitle(), "Can't Buy???");
    EXPECT_EQ(topAlert()->getMessage(), "You need to buy another slot to buy this artifact.");
    press(0);
    EXPECT_EQ(amount(resource::kPrestige), "10000");

    list->buySlotCallBack(nullptr);
    EXPECT_EQ(ArtifactData::getArtifactSlotNumber(), 5);
    EXPECT_EQ(amount(resource::kBucks), "0");
    // The fifth slot does not fit in the first row, so the count goes from 2 to 3: two rows of
    // slots and the empty row.
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTable()), 3);
    EXPECT_FLOAT_EQ(list->tableCellSizeForIndex(list->getTable(), 1).height, 160 * s);
    EXPECT_NE(find(list, "btnUpdateSlot4"), nullptr);
    // The next slot costs 30, which the player does not have.
    list->buySlotCallBack(nullptr);
    EXPECT_EQ(ArtifactData::getArtifactSlotNumber(), 5);
    // Answers the alert left by the refused slot, so that the check for no alert after the next
    // purchase starts clean.
    press(1);

    list->buyArtifactCallBack(nullptr);
    EXPECT_EQ(topAlert(), nullptr);
    // The artifact arrives only when the buy animation ends, hence the wait of up to four seconds.
    ASSERT_TRUE(runUntil([&] { return game()->artifactList.size() == 5; }, 4.0));
    // The price depends on the artifacts owned: with four it is 400, which leaves 9600.
    EXPECT_EQ(amount(resource::kPrestige), text(num(std::to_string(10000 - 400))));  // 200 + 50 x 4
}

TEST_F(PrestigeTest, BuyingPlaysTheAnimationThenAddsTheArtifactAndRaisesThePrice) {
    startBattle();
    // 450 covers the first price of 200 and leaves 250, which is also the next price: 200 + 50 x
    // 1.
    wallet()->addResource(resource::kPrestige, num("450"));
    open(ClickerMarket::kArtifactList);
    ArtifactList* list = ArtifactList::getInstance();
    // This pointer is read again after the purchase, so the check also needs the label to be
    // updated in place rather than replaced.
    auto* price = dynamic_cast<engine::Label*>(find(find(list, "btnBuyArtifact"), "lblAmountResource"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "200");
    list->buyArtifactCallBack(nullptr);
    advance(0.5);
    EXPECT_NE(find(scene(), "artifactBuyPanel"), nullptr);
    EXPECT_TRUE(game()->artifactList.empty());  // nothing before the brew ends
    EXPECT_EQ(amount(resource::kPrestige), "450");
    // The panel leaving the scene marks the end of the purchase; points, price and counter are
    // checked only after that.
    ASSERT_TRUE(runUntil([&] { return find(scene(), "artifactBuyPanel") == nullptr; }, 4.0));
    ASSERT_EQ(game()->artifactList.size(), 1u);
    EXPECT_EQ(amount(resource::kPrestige), "250");
    EXPECT_EQ(price->getString(), "250");
    EXPECT_EQ(achievementCounter(AchievementData::kArtifactsBought), 1);
    EXPECT_EQ(queryInt("SELECT my_artifact_level FROM my_artifact"), 1);
    // The fresh icon is animated once.
    auto* icon = dynamic_cast<engine::Sprite*>(find(find(list, "btnUpdateSlot0"), "imgArtifactIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->getNumberOfRunningActions(), 0);
    // The flag is already spent once the icon is drawn, so a later redraw does not play the
    // animation again.
    EXPECT_FALSE(list->isFreshPurchase());
}

TEST_F(PrestigeTest, AKillDuringTheBuyAnimationKeepsPointsAndArtifacts) {
    startBattle();
    wallet()->addResource(resource::kPrestige, num("300"));
    open(ClickerMarket::kArtifactList);
    ArtifactList::getInstance()->buyArtifactCallBack(nullptr);
    // One second falls inside the animation, as the next line confirms; the relaunch then plays
    // the part of the kill.
    advance(1.0);
    ASSERT_NE(find(scene(), "artifactBuyPanel"), nullptr);
    relaunch();
    startBattle();
    // Payment and artifact both wait for the end of the animation, so a stop halfway loses neither
    // points nor purchase: 300 points and no row.
    EXPECT_EQ(amount(resource::kPrestige), "300");
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_artifact"), 0);
}

TEST_F(PrestigeTest, UpgradeWindowStepsThroughTheArtifactsAndLevelsUp) {
    startBattle();
    const auto& catalogue = DBArtifact::getAllArtifactInfo();
    // The same artifact twice fills two slots with levels of their own, and a third.
    const int first = catalogue[0]->artifactId;
    ArtifactData::createArtifactInDatabase(first);
    ArtifactData::createArtifactInDatabase(first);
    ArtifactData::createArtifactInDatabase(catalogue[1]->artifactId);
    // Enough for every level of the first artifact, however dear its top levels.
    wallet()->addResource(resource::kPrestige, num("1000000000000000000000000000000"));
    open(ClickerMarket::kArtifactList);
    ArtifactList* list = ArtifactList::getInstance();
    auto* slot = dynamic_cast<ScrollableButton*>(find(list, "btnUpdateSlot0"));
    ASSERT_NE(slot, nullptr);
    // The slot's button is passed as the sender, and the window opens on the artifact of that
    // slot, here index 0.
    list->updateArtifactCallBack(slot);
    auto* panel = dynamic_cast<ArtifactUpdatePanel*>(find(scene(), "artifactUpdatePanel"));
    ASSERT_NE(panel, nullptr);
    // At the first artifact there is nothing to step back to; the loop below ends at index 2,
    // where the next button is off instead.
    EXPECT_FALSE(panel->getPrevButton()->isEnabled());
    EXPECT_TRUE(panel->getNextButton()->isEnabled());
    for (int i = 1; i < 3; ++i) {
        panel->nextCallBack(nullptr);
        EXPECT_EQ(panel->getIndex(), i);
        // Looked up again after each step, so the price is read from what the window shows now.
        auto* shownPrice = dynamic_cast<engine::Label*>(find(panel, "lblAmountResource"));
        ASSERT_NE(shownPrice, nullptr);
        EXPECT_EQ(shownPrice->getString(),
                  CC::getAbbreviationForValue(game()->artifactList[size_t(i)]->getUpdatePrice()));
        EXPECT_NE(find(panel, "lblReward0"), nullptr);
    }
    EXPECT_FALSE(panel->getNextButton()->isEnabled());
    EXPECT_TRUE(panel->getPrevButton()->isEnabled());
    panel->prevCallBack(nullptr);
    panel->prevCallBack(nullptr);
    EXPECT_EQ(panel->getIndex(), 0);

    // Four levels take the first to level 5: stage 2 of its icon, in the window and the grid.
    const std::string points = amount(resource::kPrestige);
    // Each call buys one level: 1 to 2, 3, 4 and then 5.
    for (int i = 0; i < 4; ++i) panel->upgradeCallBack(nullptr);
    EXPECT_EQ(game()->artifactList[0]->myArtifact->myArtifactLevel, 5);
    // The second copy has the same artifact id but stays at level 1, so levels belong to the slot
    // and not to the kind of artifact.
    EXPECT_EQ(game()->artifactList[1]->myArtifact->myArtifactLevel, 1);
    EXPECT_EQ(queryInt("SELECT my_artifact_level FROM my_artifact ORDER BY my_artifact_id LIMIT 1"), 5);
    const std::string stage2 = ArtifactList::artifactIcon(first, 5);
    EXPECT_NE(stage2.find("-2.png"), std::string::npos);
    // The texture path may carry a folder in front of the icon's name, so only the end is
    // compared. The size check keeps the subtraction from wrapping below zero.
    auto endsWith = [](const std::string& path, const std::string& end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(dynamic_cast<engine::Sprite*>(find(panel, "imgArtifactIcon"))->getTexturePath(), stage2));
    EXPECT_TRUE(
        endsWith(dynamic_cast<engine::Sprite*>(find(find(list, "btnUpdateSlot0"), "imgArtifactIcon"))->getTexturePath(),
                 stage2));
    EXPECT_EQ(dynamic_cast<engine::Label*>(find(panel, "lblUpgradeLevel"))->getString(), "Level 5");
    // Only a drop is checked, not an exact cost, since the level prices come from the game data.
    EXPECT_TRUE(CC::isSmaller(wallet()->amountOfResource(resource::kPrestige), num(points)));
    EXPECT_EQ(achievementCounter(AchievementData::kArtifactUpgrades), 4);

    // Up to the top level: MAX in the grid, the max button in the window.
    while (!CC::isSmaller(game()->artifactList[0]->getUpdatePrice(), num("0"))) {
        const int before = game()->artifactList[0]->myArtifact->myArtifactLevel;
        panel->upgradeCallBack(nullptr);
        // Also protects the loop: if an upgrade stopped raising the level, the ASSERT ends the
        // test instead of looping forever.
        ASSERT_GT(game()->artifactList[0]->myArtifact->myArtifactLevel, before);
        // A price whose first part is "-1" means there is no further level to buy.
        if (game()->artifactList[0]->getUpdatePrice()[0] == "-1") break;
    }
    EXPECT_NE(find(panel, "btnArtifactMax"), nullptr);
    // Both labels exist in the slot at all times; reaching the top only swaps which one is
    // visible.
    EXPECT_TRUE(find(find(list, "btnUpdateSlot0"), "lblComplete")->isVisible());
    EXPECT_FALSE(find(find(list, "btnUpdateSlot0"), "lblAmountResource")->isVisible());
    const int top = game()->artifactList[0]->myArtifact->myArtifactLevel;
    // One more press at the top level must change nothing.
    panel->upgradeCallBack(nullptr);
    EXPECT_EQ(game()->artifactList[0]->myArtifact->myArtifactLevel, top);
}

TEST_F(PrestigeTest, BonusLinesCarryThePlusExceptOnDiscounts) {
    // Each pair is an effect number and a value. 301 with 10 becomes "+10% ...", while cost
    // reductions such as 306 have no plus. An unknown number like 399 shows its raw parts, and
    // text without a comma shows an empty value after the gap.
    const struct {
        const char* pair;
        const char* line;
    } cases[] = {
        {"301,10", "+10% Click Damage Increase"},
        {"306,4", "4% Power Upgrade Cost Reduce"},
        {"310,2", "2% Skill Damage Bonus When Upgraded"},
        {"325,1", "+1% Global Damage per Second Increase Certain time"},
        {"399,7", "399    7"},
        {"junk", "junk    "},
    };
    for (const auto& c : cases) EXPECT_EQ(ArtifactUpdatePanel::getStringForReward(c.pair), c.line) << c.pair;
}

TEST_F(PrestigeTest, AnArtifactChangeRaisesTheDamageAtOnce) {
    startBattle();
    // Gives the percentage bonus a base large enough for the change to show.
    wallet()->addResource(resource::kTapDamage, num("99"));
    const std::string before = text(wallet()->getTapDamageValue());
    int gauntlet = 0;
    // The same starts-with search as for the prestige bonus, here for effect 301, the click damage
    // increase.
    for (const DBArtifact* a : DBArtifact::getAllArtifactInfo())
        if (a->levels->size() > 1 && (*a->levels)[1].effects.rfind("301,", 0) == 0) gauntlet = a->artifactId;
    ASSERT_NE(gauntlet, 0);
    ArtifactData::createArtifactInDatabase(gauntlet);
    wallet()->addResource(resource::kPrestige, num("100000"));
    // Index 0 is the only artifact owned, so this takes it from level 1 to level 2. No game time
    // passes before the check, so the damage must be recalculated by the upgrade itself.
    ASSERT_TRUE(ArtifactList::upgradeArtifact(0));
    EXPECT_TRUE(CC::isSmaller(num(before), wallet()->getTapDamageValue()));
}

// ---------------------------------------------------------------- achievements

TEST_F(PrestigeTest, AchievementRewardsAreCollectedOneStepAtATime) {
    startBattle();
    AchievementData* taps = nullptr;
    int row = 0;
    // The position matters as much as the pointer: the same index serves as the table row, the
    // sender's tag and the argument of collectReward.
    for (int i = 0; i < int(game()->achievementList.size()); ++i)
        if (game()->achievementList[size_t(i)]->info->achieveType == AchievementData::kTaps) {
            taps = game()->achievementList[size_t(i)];
            row = i;
        }
    ASSERT_NE(taps, nullptr);
    // Reaching the second target passes the first as well, so two rewards wait at once.
    AchievementData::checkGoalCompletion(AchievementData::kTaps, "0", taps->targets[1]);  // two steps reached
    EXPECT_TRUE(AchievementData::isAchievementBucksOk());
    // The marker is not expected to change at once; a little over a second is allowed for it, here
    // and after collecting.
    advance(1.2);
    EXPECT_TRUE(market()->getRewardMarker()->isVisible());

    open(ClickerMarket::kHeroSoulPanel);
    EXPECT_NE(find(HeroSoulPanel::getInstance(), "imgQuestAlert"), nullptr);
    HeroSoulPanel::getInstance()->seeAllCallBack(nullptr);
    advance(0.1);
    auto* list = dynamic_cast<AchievementList*>(find(scene(), "achievementList"));
    ASSERT_NE(list, nullptr);
    // Reloading makes sure the cells are built, and the ASSERT below covers a row that has no
    // cell.
    list->getTable()->reloadData();
    engine::TableViewCell* cell = list->getTable()->cellAtIndex(row);
    ASSERT_NE(cell, nullptr);
    auto* shownReward = dynamic_cast<engine::Label*>(find(cell, "lblAmountResource"));
    ASSERT_NE(shownReward, nullptr);
    // With two rewards waiting, the row shows the earlier one.
    EXPECT_EQ(shownReward->getString(), taps->rewards[0]);

    engine::RefPtr<engine::Node> sender(engine::Node::create());
    sender->setTag(row);
    list->rewardCollect(sender.get());
    // The wallet holds no bucks before this, so the whole balance must equal the first step's
    // reward.
    EXPECT_EQ(amount(resource::kBucks), taps->rewards[0]);
    // Status "2" marks a step as collected.
    EXPECT_EQ(taps->statuses[0], "2");
    EXPECT_TRUE(cell->getChildByName("menuRewardCollect")->isVisible());  // the second step still waits
    // The cell is not reloaded by the test: collecting must itself move the same label on to the
    // second reward.
    EXPECT_EQ(shownReward->getString(), taps->rewards[1]);
    list->rewardCollect(sender.get());
    EXPECT_EQ(amount(resource::kBucks), text(CC::addition(num(taps->rewards[0]), num(taps->rewards[1]))));
    EXPECT_FALSE(cell->getChildByName("menuRewardCollect")->isVisible());
    EXPECT_FALSE(AchievementList::collectReward(row));  // nothing waits: nothing paid
    EXPECT_FALSE(AchievementData::isAchievementBucksOk());
    advance(1.2);
    EXPECT_FALSE(market()->getRewardMarker()->isVisible());

    // Every step collected: "Complete", a full bar and every star.
    for (std::string& status : taps->statuses) status = "2";
    // The saved form joins one status per step with semicolons. The loop above set the list in
    // memory, and this sets the stored text to match.
    taps->myAchieve->achieveStatus = "2;2;2;2";
    taps->myAchieve->updateDatabase();
    taps->updateAchieveStatus();
    // Redraws just this row from the changed data, so the same cell pointer can be checked again.
    list->loadCellInfo(cell, row);
    EXPECT_TRUE(cell->getChildByName("lblComplete")->isVisible());
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(cell->getChildByName("proTimeProgressBar"))->getPercentage(),
                    100.0f);
    for (size_t i = 0; i < taps->statuses.size(); ++i)
        EXPECT_TRUE(cell->getChildByName("nodeStar")->getChildByName("imgStar" + std::to_string(i))->isVisible());
}

// A dump (and so every check of a script) reads the game and writes nothing:
// a new day's stock is reported as the tab would show it, and stays unwritten
// until the game itself refills it.
TEST_F(PrestigeTest, ADumpReportsTheNewDaysStockWithoutWritingIt) {
    playAtZone(12);
    // Brings the stored day up to today before the purchase, so the day moved past below is a
    // known one.
    HeroSoulPanel::refreshDailyStock();
    ASSERT_TRUE(HeroSoulPanel::buyDeal(GameApp::sharedApplication()->screenContext(), HeroSoulPanel::kGoldBag));
    const std::string day = settings()->getStringForKey(SettingsKeys::OthersDate, "");
    ASSERT_FALSE(day.empty());
    wall(86400);
    // Copies of all settings and the change counter are taken after the clock moves and before the
    // dump, so any difference later belongs to the dump.
    const auto before = settings()->entries();
    // SQLite counts the rows inserted, updated or deleted on this connection since it was opened;
    // an unchanged total means the dump wrote no rows through it.
    const int rowsChangedBefore = sqlite3_total_changes(record::player());
    const nlohmann::json dump = engine::dumpState();
    EXPECT_EQ(sqlite3_total_changes(record::player()), rowsChangedBefore) << "the dump wrote to the player database";
    // The dump shows the new day's 5, while the stored value is still the 4 left by the one bag
    // bought.
    EXPECT_EQ(dump["prestige"]["stock"]["gold_bag"], 5);
    EXPECT_EQ(dump["prestige"]["stock"]["magnet"], 5);
    const auto after = settings()->entries();
    // An ASSERT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].integer, before[i].integer) << after[i].key;
        EXPECT_EQ(after[i].text, before[i].text) << after[i].key;
    }
    EXPECT_EQ(settings()->getStringForKey(SettingsKeys::OthersDate, ""), day);
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::TagGoldBag, -1), 4);
}

// Runs each registered section directly and checks the values of a young game with one artifact.
TEST_F(PrestigeTest, DumpSectionsDescribeTheLoop) {
    startBattle();
    ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[2]->artifactId);
    nlohmann::json dump;
    for (const auto& [name, fn] : engine::ScriptHooks::dumpSections()) dump[name] = fn();
    // Big numbers appear in the dump as a pair of strings, so zero points is "0", "0".
    EXPECT_EQ(dump["prestige"]["points_offered"], nlohmann::json::array({"0", "0"}));
    EXPECT_EQ(dump["prestige"]["stock"]["gold_bag"], 5);
    EXPECT_EQ(dump["artifacts"]["slots"], 4);
    EXPECT_EQ(dump["artifacts"]["owned"][0]["level"], 1);
    // With one artifact owned the next price is 200 + 50 x 1 = 250.
    EXPECT_EQ(dump["artifacts"]["next_price"], nlohmann::json::array({"250", "0"}));
    ASSERT_EQ(dump["achievements"].size(), game()->achievementList.size());
    EXPECT_EQ(dump["achievements"][0]["statuses"][0], "0");
}
