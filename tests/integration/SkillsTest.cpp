// Skills on the headless game: the buttons of the battle bar (firing against
// mana, running, cooling down, resuming from the stored stamps), the skill
// tab's rules (the bar's limit, taking off, upgrade steps) and the first-run
// goal chain. Kills between the two writes of a firing or an upgrade step
// show that each lands whole.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "ChildRun.h"
#include "GameFixture.h"
#include "battle/OfflineReplay.h"
#include "battle/SpineObject.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBArtifact.h"
#include "data/DBResourceInfo.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "engine/ScriptDriver.h"
#include "engine/Sprite.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/OfflineEarning.h"
#include "panels/SkillButton.h"
#include "panels/SkillList.h"
#include "panels/SkillUpdatePanel.h"

namespace {

using CC = ClickerCalculation;

std::string text(const BigNumber& v) { return CC::getTextForValue(v); }

class SkillsTest : public GameFixture {
protected:
    void startBattle() {
        ASSERT_TRUE(runUntil(gamefixture::fightOnScreen, 3.0));
        // The mana bar comes 0.1 s after the market.
        ASSERT_TRUE(runUntil([&] { return ClickerMarket::sharedManager()->getManaLabel() != nullptr; }, 1.0));
    }
    // The position of a catalogue skill in the skill list.
    int indexOf(int skillId) const {
        for (size_t i = 0; i < game()->skillList.size(); ++i)
            if (game()->skillList[i]->mySkill->skillId == skillId) return int(i);
        return -1;
    }
    SkillData* skill(int skillId) const { return game()->skillList[size_t(indexOf(skillId))]; }
    // Unlocked (as its hero's first level does) and put on the bar.
    void onBar(int skillId) {
        SkillData* s = skill(skillId);
        s->mySkill->isEnable = 1;
        s->mySkill->updateDatabase();
        ASSERT_EQ(SkillList::putOnBar(indexOf(skillId)), SkillList::BarAnswer::Done);
    }
    SkillButton* button(int skillId) const {
        for (SkillButton* b : skillButtons())
            if (b && b->getSkillId() == skillId) return b;
        return nullptr;
    }
    void setMana(int amount) {
        DBResourceInfo* row = wallet()->getResourceInfo(resource::kMana);
        row->amount = std::to_string(amount);
        row->updateDatabase();
    }
    std::string image(SkillButton* b) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(b->getButton()->getNormalImage());
        return sprite ? sprite->getTextureFile() : "";
    }
    int stored(int skillId, const char* column) const {
        const std::string sql =
            std::string("SELECT ") + column + " FROM my_skill WHERE skill_id=" + std::to_string(skillId);
        return queryInt(sql.c_str());
    }
    // Frames and wall clock together, second by second (the fixture's wall
    // clock stands still during frames).
    void play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            wall(1.0);
            advance(1.0);
        }
    }
    void second() { play(1); }
};

// ---------------------------------------------------------------- one firing, second by second

TEST_F(SkillsTest, AThirtySecondSkillRunsThenCoolsDownThenIsIdleAgain) {
    startBattle();
    onBar(4001);
    // A 60 s cooldown for this test: the shipped one is five minutes.
    skill(4001)->skillInfo->cooldown = "1m";
    ClickerMarket::sharedManager()->loadActiveSkillList();
    SkillButton* b = button(4001);
    ASSERT_NE(b, nullptr);
    const std::string idle = "Images/Clicker/Skill/Hud/skill-hud-4001.png";
    const std::string selected = "Images/Clicker/Skill/Hud/skill-hud-selected-4001.png";
    EXPECT_EQ(image(b), idle);
    EXPECT_EQ(text(wallet()->getTapDamageValue()), "1");

    b->skillCallBack(nullptr);
    EXPECT_EQ(image(b), selected);
    EXPECT_TRUE(b->getTimeLabel()->isVisible());
    EXPECT_EQ(b->getTimeLabel()->getString(), "00:30");
    EXPECT_FALSE(b->getCoolDownLabel()->isVisible());
    // Level 1 of the skill adds twice the base tap damage.
    EXPECT_EQ(text(wallet()->getTapDamageValue()), "3");
    EXPECT_EQ(ClickerMarket::getManaAmount(), 120);
    EXPECT_EQ(ClickerMarket::sharedManager()->getManaLabel()->getString(), "120/150");

    for (int left = 29; left >= 0; --left) {
        second();
        ASSERT_EQ(b->getTimeLabel()->getString(), StorePanel::convertTimeToClockStringSmall(left)) << left;
        ASSERT_EQ(text(wallet()->getTapDamageValue()), "3") << left;
    }
    // The next tick ends the running time: the cooldown label takes over at 29.
    second();
    EXPECT_FALSE(b->getTimeLabel()->isVisible());
    EXPECT_TRUE(b->getCoolDownLabel()->isVisible());
    EXPECT_EQ(b->getCoolDownLabel()->getString(), "00:29");
    EXPECT_EQ(image(b), selected);
    EXPECT_EQ(text(wallet()->getTapDamageValue()), "1");
    EXPECT_EQ(stored(4001, "time_stamp"), 0);
    EXPECT_NE(stored(4001, "cooldown_time_stamp"), 0);
    for (int left = 28; left >= 0; --left) {
        second();
        ASSERT_EQ(b->getCoolDownLabel()->getString(), StorePanel::convertTimeToClockStringSmall(left)) << left;
    }
    second();
    EXPECT_EQ(image(b), idle);
    EXPECT_FALSE(b->isTicking());
    EXPECT_EQ(stored(4001, "cooldown_time_stamp"), 0);
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Idle);
}

TEST_F(SkillsTest, ADpsSkillRaisesTheDpsWhileItRunsAndLoopsItsAnimation) {
    startBattle();
    wallet()->addResource(resource::kDps, CC::getNewVector("100"));
    onBar(4005);
    button(4005)->skillCallBack(nullptr);
    EXPECT_EQ(text(wallet()->getDpsValue()), "150");
    ASSERT_NE(button(4005)->getSkillAnimation(), nullptr);
    EXPECT_EQ(button(4005)->getSkillAnimation()->getParent(), battle());
    play(5);
    EXPECT_TRUE(button(4005)->isAnimationOn()) << "the animation loops while the skill runs";
    play(27);
    EXPECT_EQ(text(wallet()->getDpsValue()), "100");
    EXPECT_EQ(button(4005)->getSkillAnimation(), nullptr);
}

// ---------------------------------------------------------------- across kills and relaunches

TEST_F(SkillsTest, ARunningSkillGoesOnAfterARelaunchAndIsIdleAfterItsCooldownPassed) {
    startBattle();
    onBar(4001);
    button(4001)->skillCallBack(nullptr);
    play(2);
    relaunch();
    wall(10);
    startBattle();
    ASSERT_NE(button(4001), nullptr);
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Running);
    EXPECT_NEAR(button(4001)->getRemainingTime(), 30 - 2 - 10, 1);
    EXPECT_EQ(text(wallet()->getTapDamageValue()), "3") << "the effect is applied again at the start";

    relaunch();
    wall(600);
    startBattle();
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Idle);
    EXPECT_EQ(stored(4001, "time_stamp"), 0);
    EXPECT_EQ(stored(4001, "cooldown_time_stamp"), 0);
    EXPECT_EQ(text(wallet()->getTapDamageValue()), "1");
}

// A DPS skill fired just before the game closed ended long before it opened
// again: the time away is paid at the heroes' own DPS, not the skill's.
TEST_F(SkillsTest, ASkillThatEndedWhileTheGameWasClosedAddsNothingToTheOfflineEarnings) {
    startBattle();
    wallet()->addResource(resource::kDps, CC::getNewVector("100"));
    onBar(4005);
    button(4005)->skillCallBack(nullptr);
    ASSERT_EQ(text(wallet()->getDpsValue()), "150");
    settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, GameApp::getTime());
    wall(3600);
    relaunch();
    advance(0.5);
    OfflineEarning* panel = OfflineEarning::existingPanel();
    ASSERT_NE(panel, nullptr);
    OfflineReplay::Input heroesOnly = battle()->offlineReplayInput(3600);
    ASSERT_EQ(text(heroesOnly.dps), "100");
    EXPECT_EQ(text(panel->getTotal()), text(OfflineReplay::total(heroesOnly)));
    EXPECT_EQ(stored(4005, "time_stamp"), 0);
}

TEST_F(SkillsTest, StampsAheadOfTheClockCountAsAFiringNowAndDamagedStampsAsNone) {
    startBattle();
    onBar(4001);
    SkillData* s = skill(4001);
    // The device clock was set back a day after the firing.
    s->mySkill->timeStamp = s->mySkill->cooldownTimeStamp = int(kStartTime) + 86400;
    s->mySkill->updateDatabase();
    ClickerMarket::sharedManager()->loadActiveSkillList();
    EXPECT_EQ(button(4001)->getRemainingTime(), 30);
    EXPECT_EQ(button(4001)->getRemainingCoolDown(), 300);

    s->mySkill->timeStamp = s->mySkill->cooldownTimeStamp = -5;
    s->mySkill->updateDatabase();
    ClickerMarket::sharedManager()->loadActiveSkillList();
    EXPECT_FALSE(button(4001)->isTicking());
    EXPECT_EQ(stored(4001, "time_stamp"), 0);
    // And it fires again.
    button(4001)->skillCallBack(nullptr);
    EXPECT_EQ(SkillButton::stateOf(s), SkillButton::State::Running);
}

// What the artifact panels call after a purchase: the duration artifact
// lengthens a running skill without moving its firing time; a cooldown
// artifact larger than a cooldown leaves one second of it.
TEST_F(SkillsTest, ArtifactTimesReachTheLiveButtonsWhenThePanelsAskForThem) {
    startBattle();
    onBar(4001);
    onBar(4011);
    button(4001)->skillCallBack(nullptr);
    play(5);
    const int fired = stored(4001, "time_stamp");
    const int before = button(4001)->getRemainingTime();
    for (const DBArtifact* artifact : DBArtifact::getAllArtifactInfo()) {
        ArtifactData* owned = ArtifactData::createArtifactInDatabase(artifact->artifactId);
        if (owned) owned->myArtifact->myArtifactLevel = 4;  // a level with a bonus
    }
    const int longer = SkillButton::totalTimeOf(skill(4001)) - 30;
    ASSERT_GT(longer, 0) << "no artifact lengthens skills";
    EXPECT_EQ(button(4001)->getTotalTime(), 30) << "nothing moves before the panels ask";
    SkillButton::refreshAllTimes();
    EXPECT_EQ(button(4001)->getTotalTime(), 30 + longer);
    EXPECT_EQ(button(4001)->getRemainingTime(), before + longer);
    EXPECT_EQ(stored(4001, "time_stamp"), fired);
    EXPECT_EQ(button(4011)->getCoolDown(), 1);
}

// ---------------------------------------------------------------- mana

TEST_F(SkillsTest, ManaEqualToTheCostIsEnoughAndOneLessIsNot) {
    startBattle();
    onBar(4001);
    setMana(29);
    button(4001)->skillCallBack(nullptr);
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Idle);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 29);
    setMana(30);
    button(4001)->skillCallBack(nullptr);
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Running);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 0);
    EXPECT_EQ(wallet()->getResourceInfo(resource::kMana)->amount, "0");
}

TEST_F(SkillsTest, AManaCostThatIsNotANumberFiresNothing) {
    startBattle();
    onBar(4001);
    skill(4001)->skillInfo->manaCost = "ten";
    button(4001)->skillCallBack(nullptr);
    EXPECT_EQ(SkillButton::stateOf(skill(4001)), SkillButton::State::Idle);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 150);
}

// ---------------------------------------------------------------- the cooldown cut

TEST_F(SkillsTest, TheCooldownCutTakesItsSecondsOffTheLastSkillUsedOnceAndGoesStraightToCooling) {
    startBattle();
    onBar(4005);
    onBar(4011);
    button(4005)->skillCallBack(nullptr);
    const int before = button(4005)->getRemainingCoolDown();
    button(4011)->skillCallBack(nullptr);
    // Level 1 cuts 30 seconds; the cut itself has no running time.
    EXPECT_EQ(button(4005)->getRemainingCoolDown(), before - 30);
    EXPECT_EQ(stored(4011, "time_stamp"), 0);
    EXPECT_EQ(SkillButton::stateOf(skill(4011)), SkillButton::State::Cooling);
    EXPECT_EQ(game()->lastUsedSkillIndex, -1);
    EXPECT_EQ(ClickerMarket::getManaAmount(), 150 - 40 - 20);

    play(4);  // the cut's own three seconds
    ASSERT_EQ(SkillButton::stateOf(skill(4011)), SkillButton::State::Idle);
    const int now = button(4005)->getRemainingCoolDown();
    button(4011)->skillCallBack(nullptr);
    EXPECT_EQ(button(4005)->getRemainingCoolDown(), now) << "no other skill was used in between";
    EXPECT_EQ(ClickerMarket::getManaAmount(), 150 - 40 - 20 - 20) << "its mana is spent all the same";

    // A last used skill whose cooldown is over is left as it is, and fires again.
    wall(400);
    play(1);
    ASSERT_EQ(SkillButton::stateOf(skill(4005)), SkillButton::State::Idle);
    setMana(150);
    button(4005)->skillCallBack(nullptr);
    wall(400);
    play(5);
    ASSERT_EQ(SkillButton::stateOf(skill(4005)), SkillButton::State::Idle);
    button(4011)->skillCallBack(nullptr);
    EXPECT_EQ(stored(4005, "cooldown_time_stamp"), 0);
    button(4005)->skillCallBack(nullptr);
    EXPECT_EQ(SkillButton::stateOf(skill(4005)), SkillButton::State::Running);
}

// ---------------------------------------------------------------- the skill tab's rules

TEST_F(SkillsTest, TheBarHoldsFiveSkillsAndARunningOrCoolingOneStaysOn) {
    startBattle();
    for (int id : {4001, 4002, 4003, 4004, 4005}) onBar(id);
    SkillData* sixth = skill(4006);
    sixth->mySkill->isEnable = 1;
    EXPECT_EQ(SkillList::putOnBar(indexOf(4006)), SkillList::BarAnswer::BarFull);
    EXPECT_EQ(sixth->mySkill->isActive, 0);
    EXPECT_EQ(skillButtons().size(), 5u);
    for (size_t i = 0; i < skillButtons().size(); ++i)
        EXPECT_FLOAT_EQ(skillButtons()[i]->getPositionX(), 130 * float(i) * game()->scale);

    button(4002)->skillCallBack(nullptr);
    play(25);  // past its 20 s: cooling
    ASSERT_EQ(SkillButton::stateOf(skill(4002)), SkillButton::State::Cooling);
    ClickerMarket::sharedManager()->bttonCallBack(ClickerMarket::sharedManager()->getTabButtons()[1]);
    advance(0.5);
    SkillList* list = SkillList::getInstance();
    ASSERT_NE(list, nullptr);
    engine::Node* takeOff = list->cellForSkill(indexOf(4002))->getChildByName("btnInActive");
    ASSERT_NE(takeOff, nullptr);
    list->inActiveCallBack(takeOff);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->getTitle(), "Disable???");
    EXPECT_EQ(skill(4002)->mySkill->isActive, 1);

    // Off the bar after its cooldown; the sixth goes on in its place.
    wall(600);
    advance(2);
    list->inActiveCallBack(takeOff);
    EXPECT_EQ(skill(4002)->mySkill->isActive, 0);
    EXPECT_EQ(button(4002), nullptr);
    EXPECT_EQ(SkillList::putOnBar(indexOf(4006)), SkillList::BarAnswer::Done);
    EXPECT_EQ(skillButtons().size(), 5u);
}

TEST_F(SkillsTest, TheTenthStepMovesTheLevelAndTheTopLevelBuysNothing) {
    startBattle();
    onBar(4001);
    wallet()->addResource(resource::kBucks, CC::getNewVector("100000"));
    const int index = indexOf(4001);
    SkillUpdatePanel* panel = SkillUpdatePanel::create(game()->screenContext(), nullptr, index);
    ASSERT_NE(panel, nullptr);
    game()->hudLayer->addChild(panel, 1);
    for (int step = 1; step <= 9; ++step) panel->upgradeCallBack(nullptr);
    EXPECT_EQ(skill(4001)->getMySkillLevel(), 1);
    EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercentage(), 90);
    // Level 1 steps cost 5 bucks each.
    EXPECT_EQ(text(wallet()->amountOfResource(resource::kBucks)), "99955");
    panel->upgradeCallBack(nullptr);
    EXPECT_EQ(skill(4001)->getMySkillLevel(), 2);
    EXPECT_EQ(stored(4001, "my_level"), 10);
    EXPECT_EQ(panel->getLevelLabel()->getString(), "Level 2");
    EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercentage(), 0);
    EXPECT_EQ(panel->getPriceLabel()->getString(), "10");
    auto* description = dynamic_cast<engine::Label*>(panel->getRewardNode()->getChildByName("lblSkillDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getString(), "Every tap adds 4 times your base tap damage.");

    // Six level rows: the top level at my_level 50.
    while (!skill(4001)->isTopLevel()) panel->upgradeCallBack(nullptr);
    EXPECT_EQ(stored(4001, "my_level"), 50);
    EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercentage(), 100);
    const std::string bucks = text(wallet()->amountOfResource(resource::kBucks));
    panel->upgradeCallBack(nullptr);
    EXPECT_EQ(stored(4001, "my_level"), 50);
    EXPECT_EQ(text(wallet()->amountOfResource(resource::kBucks)), bucks);
}

TEST_F(SkillsTest, WithoutTheBucksNoStepIsBought) {
    startBattle();
    onBar(4001);
    EXPECT_FALSE(SkillList::buyUpgradeStep(indexOf(4001), false));
    EXPECT_EQ(stored(4001, "my_level"), 0);
}

// ---------------------------------------------------------------- the tutorial

class TutorialTest : public SkillsTest {
protected:
    TutorialTest() { tutorialDone = false; }
    int goalNow() const { return Goal::sharedManager() ? Goal::sharedManager()->getCurrentGoal() : -2; }
    void tapKill() {
        ASSERT_TRUE(runUntil([&] { return battle()->isTapReady() && !battle()->isAttackInProgress(); }, 5.0));
        const int before = battle()->getOpponentIndex();
        for (int i = 0; i < 20 && battle()->getOpponentIndex() == before; ++i) {
            battle()->tapOnBattle();
            runUntil([&] { return !battle()->isAttackInProgress(); }, 2.0);
        }
    }
};

TEST_F(TutorialTest, FromAFreshStartToItsEndAndNeverAgain) {
    startBattle();
    advance(0.1);
    EXPECT_EQ(goalNow(), 1);
    GoalTutorial* tutorial = Goal::sharedManager()->getTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getMessage()->getString(), "Tap On Screen");
    ASSERT_NE(tutorial->getPointer(), nullptr);
    const engine::Vec2 onOpponent = tutorial->getPointer()->getPosition();

    // No tab while goal 1 is active; DPS kills do not count.
    ClickerMarket* market = ClickerMarket::sharedManager();
    market->bttonCallBack(market->getTabButtons()[2]);
    advance(0.5);
    EXPECT_EQ(market->getOpenPanel(), -1);

    tapKill();
    EXPECT_EQ(goalNow(), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GoalTutorialIndex", -1), 1);
    EXPECT_EQ(tutorial->getMessage()->getString(), "Go To Hero Page and update tap damage");
    EXPECT_NE(tutorial->getPointer()->getPosition(), onOpponent);
    // Only the hero tab.
    market->bttonCallBack(market->getTabButtons()[1]);
    advance(0.5);
    EXPECT_EQ(market->getOpenPanel(), -1);
    market->bttonCallBack(market->getTabButtons()[2]);
    advance(0.5);
    ASSERT_NE(HeroList::getInstance(), nullptr);
    EXPECT_FALSE(tutorial->getPointer()->isVisible()) << "the list shows its own hand";
    // The message is hidden over the list, and the dump says what is drawn.
    EXPECT_FALSE(tutorial->getMessage()->isShownOnScreen());
    EXPECT_EQ(engine::dumpState()["goal"]["message"], "");

    // Goal 1's kill paid too little for a level: the press is refused as any
    // purchase is, and the goal stays until a level is bought.
    HeroData* tapper = game()->heroList[0];
    const BigNumber price = HeroList::getInstance()->getUpdatePrice(tapper);
    ASSERT_TRUE(CC::isSmaller(wallet()->amountOfResource(resource::kCoins), price));
    HeroList::getInstance()->levelUpdate(0);
    EXPECT_EQ(goalNow(), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GoalTutorialIndex", -1), 1);
    EXPECT_EQ(tapper->myHero->myHeroLevel, 1);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->getTitle(), "Can't Purchase!");
    EXPECT_FALSE(market->isClosing()) << "a refused press keeps the hero page open";
    // BUY raises the store; the goal's message keeps off it, and comes back with the battle.
    AlertView::visibleAlerts()[0]->pressButton(0);
    advance(0.5);
    EXPECT_EQ(market->getSelectedTab(), ClickerMarket::kInAppPurchase);
    EXPECT_FALSE(tutorial->getMessage()->isVisible()) << "the goal's message lies over the store";
    EXPECT_EQ(goalNow(), 2);

    // The player taps on for the coins (kills, zone 1's boss, farming past
    // zone 2's), then buys; a quarter of an hour of play at the most.
    market->crossCallBack(nullptr);
    advance(0.5);
    EXPECT_TRUE(tutorial->getMessage()->isVisible());
    auto short_ = [&] { return CC::isSmaller(wallet()->amountOfResource(resource::kCoins), price); };
    for (int second = 0; second < 900 && short_(); ++second) {
        for (int tap = 0; tap < 4; ++tap) {
            if (battle()->isTapReady() && !battle()->isAttackInProgress()) battle()->tapOnBattle();
            advance(0.25);
        }
    }
    ASSERT_FALSE(short_()) << "tapping never paid for a level";
    EXPECT_EQ(goalNow(), 2);
    market->bttonCallBack(market->getTabButtons()[2]);
    advance(0.5);
    ASSERT_NE(HeroList::getInstance(), nullptr);
    HeroList::getInstance()->levelUpdate(0);
    EXPECT_EQ(tapper->myHero->myHeroLevel, 2);
    EXPECT_EQ(goalNow(), -1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GoalTutorialIndex", -1), 2);
    EXPECT_EQ(tutorial->getMessage()->getString(), "Tap on Screen and Kill all enemy");
    EXPECT_EQ(tutorial->getPointer(), nullptr);
    advance(0.5);
    EXPECT_EQ(market->getOpenPanel(), -1) << "the goal closes the market";
    // With the list gone the closing message is drawn over the battle for its
    // five seconds, then the tutorial goes.
    EXPECT_TRUE(tutorial->getMessage()->isShownOnScreen());
    EXPECT_EQ(engine::dumpState()["goal"]["message"], "Tap on Screen and Kill all enemy");
    play(4);
    EXPECT_TRUE(tutorial->getMessage()->isShownOnScreen());
    play(1);
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_EQ(engine::dumpState()["goal"]["message"], "");

    relaunch();
    startBattle();
    advance(0.1);
    EXPECT_EQ(goalNow(), -1);
    EXPECT_EQ(Goal::sharedManager()->getTutorial(), nullptr);
}

TEST_F(TutorialTest, ARestartAfterTheFirstGoalResumesAtTheSecond) {
    startBattle();
    advance(0.1);
    // Completing goal 2 while goal 1 is active does nothing.
    Goal::sharedManager()->checkGoalCompletion(2, 1);
    EXPECT_EQ(goalNow(), 1);
    tapKill();
    ASSERT_EQ(goalNow(), 2);
    relaunch();
    startBattle();
    advance(0.1);
    EXPECT_EQ(goalNow(), 2);
    EXPECT_EQ(Goal::sharedManager()->getTutorial()->getMessage()->getString(), "Go To Hero Page and update tap damage");
}

// A save from before the tutorial, already past zone 1's first opponent,
// could never make goal 1's kill again: it starts at goal 2, and a DPS kill
// of the first opponent does not count for goal 1.
TEST_F(TutorialTest, AGameAlreadyPastTheFirstOpponentStartsAtTheSecondGoal) {
    startBattle();
    advance(0.1);
    wallet()->addResource(resource::kDps, CC::getNewVector("100"));
    ASSERT_TRUE(runUntil([&] { return battle()->getOpponentIndex() > 0; }, 5.0));
    EXPECT_EQ(goalNow(), 1) << "a DPS kill is not the tap kill goal 1 asks for";
    relaunch();
    startBattle();
    advance(0.1);
    EXPECT_EQ(goalNow(), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("GoalTutorialIndex", -1), 1);
}

// ---------------------------------------------------------------- kills between two writes

// Kills this (child) process at the n-th row change the player database
// makes from now on, before that change commits.
int s_changesLeft = 0;
void killAtChange(void*, int, const char*, const char*, sqlite3_int64) {
    if (--s_changesLeft == 0) ::kill(::getpid(), SIGKILL);
}

class SkillKill : public SkillsTest {
protected:
    // Runs `act` in a child process that dies at the n-th row change it
    // makes; true when the child was killed.
    template <class Fn>
    bool killedAt(int change, Fn act) {
        return childrun::run([&](int) {
                   s_changesLeft = change;
                   sqlite3_update_hook(game()->getPlayerDatabase(), killAtChange, nullptr);
                   act();
               })
            .killed();
    }
};

TEST_F(SkillKill, AFiringKilledBetweenItsWritesLeavesTheManaAndTheSkillAsTheyWere) {
    startBattle();
    onBar(4001);
    for (int change : {1, 2}) {
        ASSERT_TRUE(killedAt(change, [&] { button(4001)->skillCallBack(nullptr); })) << change;
        relaunch();
        startBattle();
        EXPECT_EQ(ClickerMarket::getManaAmount(), 150) << "killed at write " << change;
        EXPECT_EQ(stored(4001, "time_stamp"), 0) << "killed at write " << change;
        EXPECT_EQ(stored(4001, "cooldown_time_stamp"), 0) << "killed at write " << change;
    }
    // Unkilled, both land.
    button(4001)->skillCallBack(nullptr);
    relaunch();
    startBattle();
    EXPECT_EQ(ClickerMarket::getManaAmount(), 120);
    EXPECT_NE(stored(4001, "time_stamp"), 0);
}

TEST_F(SkillKill, AnUpgradeStepKilledBetweenItsWritesKeepsTheBucksAndTheLevelTogether) {
    startBattle();
    onBar(4001);
    wallet()->addResource(resource::kBucks, CC::getNewVector("100"));
    for (int change : {1, 2}) {
        ASSERT_TRUE(killedAt(change, [&] { SkillList::buyUpgradeStep(indexOf(4001), false); })) << change;
        relaunch();
        startBattle();
        EXPECT_EQ(text(wallet()->amountOfResource(resource::kBucks)), "100") << "killed at write " << change;
        EXPECT_EQ(stored(4001, "my_level"), 0) << "killed at write " << change;
    }
    EXPECT_TRUE(SkillList::buyUpgradeStep(indexOf(4001), false));
    relaunch();
    startBattle();
    EXPECT_EQ(text(wallet()->amountOfResource(resource::kBucks)), "95");
    EXPECT_EQ(stored(4001, "my_level"), 1);
}

}  // namespace
