/*
 * Builds the window that upgrades one skill step by step and keeps its texts in line with the
 * skill. init checks the skill's index, lays the small window over the dimmed screen and then runs
 * three loaders that fill it: icon, bar and level above, the paying button at the bottom, the
 * reward text between them. The panel keeps only the index and looks the skill up again for each
 * build, press or refresh. A press leaves the purchase to SkillList; the panel compares myLevel
 * before and after and redraws when it has moved.
 */
#include "panels/SkillUpdatePanel.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/SkillData.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/SkillList.h"

using namespace engine;

namespace {

// Null unless there is a current game, the index is in range and the entry has both its mySkill
// and its skillInfo, so a caller that got a pointer may use both parts without further tests. The
// three loaders use the result untested: they may run only while the index still resolves, which
// init and showSavedValues check first.
SkillData* skillOf(int index) {
    GameData* app = GameData::current();
    if (!app || index < 0 || index >= int(app->skillList.size())) return nullptr;
    SkillData* skill = app->skillList[size_t(index)];
    return skill && skill->mySkill && skill->skillInfo ? skill : nullptr;
}

std::string priceText(const SkillData* skill) {
    return ClickerCalculation::getAbbreviationForValue(skill->getSkillCost());
}

// Ten upgrade steps make a level: "3 of 10 upgrades to Level 2".
std::string stepsText(const SkillData& skill) {
    // myLevel counts single steps, so its last digit is the progress: 23 gives "3 of 10", 30
    // starts again at "0 of 10". The clamp is needed because % keeps the sign in C++: -3 would
    // otherwise read "-3 of 10".
    return std::to_string(std::max(skill.mySkill->myLevel, 0) % 10) + " of 10 upgrades to Level " +
           std::to_string(skill.getMySkillLevel() + 1);
}

const Color4B kHeadingColour(110, 62, 20, 255);  // the brown of the window's wood
const Color4B kStepsColour(20, 40, 170, 255);    // the blue the lists give levels
constexpr float kTextWidth = 460;                // design units, inside the window's frame

}  // namespace

SkillUpdatePanel* SkillUpdatePanel::create(const ui::ScreenContext& ctx, SkillList* list, int index) {
    // On success the reference from new goes to autorelease, so the caller gets a panel it does
    // not own and has to add to a parent. On failure release gives that reference up and the
    // caller gets null.
    auto* panel = new SkillUpdatePanel();
    if (panel->init(ctx, list, index)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

// The skill is looked up before the base is set up, so a bad index fails with nothing built. The
// list pointer is not kept: upgradeCallBack asks for the current list at each press.
bool SkillUpdatePanel::init(const ui::ScreenContext& context, SkillList*, int skillIndex) {
    const SkillData* skill = skillOf(skillIndex);
    if (!skill) return false;
    // A full-screen panel: it goes by its close button only.
    if (!StorePanel::init(context)) return false;
    // Must be set before the loaders run: they find the skill through it, and the initial -1 would
    // give them null.
    index = skillIndex;
    setName("skillUpdatePanel");
    const Size win = ctx.frame.window;

    // The background comes first, since the close button, the title and the upgrade button are all
    // placed from its scaled size.
    loadSmallBackground(AssetPaths::SkillList + "bg-skill-update.png");
    background->setName("skillUpdateWindow");
    const Size window(background->getContentSize().width * background->getScaleX(),
                      background->getContentSize().height * background->getScaleY());
    loadCrossButton();
    crossButton->setName("btnSkillUpdateClose");
    // On the window's top right corner, whatever the screen's width.
    const Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                     crossButton->getContentSize().height * crossButton->getScaleY());
    const Vec2 corner(win.width / 2 + window.width / 2 - cross.width / 2 - px(5),
                      win.height / 2 + window.height / 2 - cross.height / 2 - px(5));
    // The corner is in the panel's coordinates but the button's position counts from its menu, so
    // the menu's own position is taken off.
    if (Node* menu = crossButton->getParent()) crossButton->setPosition(corner - menu->getPosition());

    title = createLabelWithBold(skill->skillInfo->skillName, px(30));
    title->setName("lblSkillName");
    title->setTextColor(Color4B::BLACK);
    // One button's width is left free on both sides, not just the right, so the name clears the
    // close button and still sits in the window's middle.
    title->setDimensions(window.width - 2 * cross.width - px(20), px(50));
    title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    title->setPosition(win.width / 2, win.height / 2 + window.height / 2 - px(35));
    addChild(title, 2);

    loadProgressBar();
    loadSkillUpgrade();
    loadReward();
    return true;
}

// Stacks the upper part downwards: the bar hangs from the icon's lower edge and the level from the
// bar, so moving the icon moves all three.
void SkillUpdatePanel::loadProgressBar() {
    const SkillData* skill = skillOf(index);
    const float s = ctx.frame.scale;
    const Size win = ctx.frame.window;
    Sprite* icon =
        Sprite::create(AssetPaths::SkillIcon + "skill-icon-" + std::to_string(skill->mySkill->skillId) + ".png");
    icon->setName("skillIcon");
    icon->setScale(px(1.2f));
    icon->setPosition(win.width / 2, win.height / 2 + px(160));
    addChild(icon, 2);

    Sprite* barBack = Sprite::create(AssetPaths::SkillList + "bg-skill-upgrade-progress-panel.png");
    barBack->setName("skillProgressPanel");
    barBack->setScale(s);
    // The content size is unscaled, so it takes the same px(1.2f) as setScale above. A 100 high
    // image at UI scale 1 ends 60 below its centre, which puts the bar's centre 85 below the
    // icon's. A change to one factor needs the other.
    const float iconBottom = icon->getPositionY() - icon->getContentSize().height * px(1.2f) / 2;
    barBack->setPosition(win.width / 2, iconBottom - px(25));
    addChild(barBack, 2);
    progressBar = ProgressTimer::create(Sprite::create(AssetPaths::SkillList + "skill-upgrade-progress-panel.png"));
    progressBar->setName("progressBarTimeSkill");
    progressBar->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate of x only makes the bar grow from its left end to the right
    // at full height.
    progressBar->setMidpoint(Vec2(0, 0));
    progressBar->setBarChangeRate(Vec2(1, 0));
    // In the back image's own units: as its child the bar takes on the scale s and needs none
    // itself.
    progressBar->setPosition(barBack->getContentSize().width / 2, barBack->getContentSize().height / 2);
    barBack->addChild(progressBar);
    updateProgressBar();

    levelLabel = createLabel("Level " + std::to_string(skill->getMySkillLevel()), px(23));
    levelLabel->setName("lblSkillLevel");
    levelLabel->setTextColor(Color4B::BLACK);
    levelLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    levelLabel->setPosition(win.width / 2, barBack->getPositionY() - px(35));
    addChild(levelLabel, 2);
}

void SkillUpdatePanel::loadSkillUpgrade() {
    const SkillData* skill = skillOf(index);
    const float s = ctx.frame.scale;
    const Size win = ctx.frame.window;
    const float windowHeight = background->getContentSize().height * background->getScaleY();

    MenuItemSprite* button = createButton(AssetPaths::SkillList + "btn-upgrade.png");
    button->setName("btnSkillUpgrade");
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](Ref* sender) { upgradeCallBack(sender); });
    // The scaled height, so that the button's lower edge stands 30 units above the window's lower
    // edge.
    const float buttonHeight = ctx.px(button->getContentSize()).height;
    button->setPosition(win.width / 2, win.height / 2 - windowHeight / 2 + buttonHeight / 2 + px(30));
    Menu* menu = Menu::create(button, nullptr);
    menu->setName("menuSkillUpgrade");
    // At zero, the button's position in the menu is also its position in the panel.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 3);
    upgradeButton = button;

    // Icon and price centred as a pair on the button (in its own units).
    const Size box = button->getContentSize();
    Sprite* bucks = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kBucks) + ".png");
    bucks->setName("btnScoreBarBack");
    bucks->setScale(0.7f);
    button->addChild(bucks, 1);
    priceLabel = createLabel(priceText(skill), 30);
    priceLabel->setName("lblAmountResource");
    priceLabel->setTextColor(Color4B::WHITE);
    // White on the button's light green: the dark ring carries it.
    outlineForReading(priceLabel);
    priceLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    button->addChild(priceLabel, 1);
    const float iconWidth = bucks->getContentSize().width * 0.7f;
    // Sizes here need no px, because the button's scale applies to its children. With a box 200
    // wide, an icon of 42 and a price of 80, start is (200 - 42 - 6 - 80) / 2 = 36: the icon's
    // centre is at 57 and the price runs from 84 to 164, leaving 36 on the right too.
    const float start = (box.width - iconWidth - 6 - priceLabel->getContentSize().width) / 2;
    bucks->setPosition(start + iconWidth / 2, box.height / 2);
    priceLabel->setPosition(start + iconWidth + 6, box.height / 2);
    // At the top level the button is built all the same and only hidden, so showLevel can work on
    // it in either state.
    button->setVisible(!skill->isTopLevel());
}

// Can be called again at any time after init: the old node goes with all its labels and a new one
// is built from the skill's present state. Pointers to the labels must not be kept across a call;
// showLevel finds the steps label by its name.
void SkillUpdatePanel::loadReward() {
    const SkillData* skill = skillOf(index);
    const Size win = ctx.frame.window;
    if (rewardNode) rewardNode->removeFromParentAndCleanup(true);
    rewardNode = Node::create();
    rewardNode->setName("nodeReward");
    addChild(rewardNode, 2);
    // The band between the level and the upgrade button says what the
    // upgrades lead to: a heading, the next level's effect, centred and
    // large enough to read, and how far the steps have come.
    Label* heading = createLabelWithBold(skill->isTopLevel() ? "TOP LEVEL" : "NEXT LEVEL", px(22));
    heading->setName("lblRewardHeading");
    heading->setTextColor(kHeadingColour);
    heading->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    heading->setPosition(win.width / 2, win.height / 2 - px(20));
    rewardNode->addChild(heading);

    Label* text = createLabel(skill->getStringDescription(), px(22));
    text->setName("lblSkillDescription");
    text->setTextColor(Color4B::BLACK);
    text->setDimensions(px(kTextWidth), px(84));
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setPosition(win.width / 2, win.height / 2 - px(78));
    rewardNode->addChild(text);

    Label* steps = createLabel(stepsText(*skill), px(20));
    steps->setName("lblSkillSteps");
    steps->setTextColor(kStepsColour);
    steps->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    steps->setPosition(win.width / 2, win.height / 2 - px(150));
    steps->setVisible(!skill->isTopLevel());
    rewardNode->addChild(steps);
}

void SkillUpdatePanel::updateProgressBar() {
    const SkillData* skill = skillOf(index);
    if (!progressBar || !skill) return;
    // Ten percent a step: myLevel 23 gives 30, and 30 gives 0 for the level just begun. The top
    // level is fixed at 100, as a last digit of 0 would show an empty bar there.
    const int percent = skill->isTopLevel() ? 100 : (std::max(skill->mySkill->myLevel, 0) % 10) * 10;
    progressBar->setPercentage(float(percent));
}

void SkillUpdatePanel::upgradeCallBack(Ref*) {
    SkillData* skill = skillOf(index);
    if (!skill || skill->isTopLevel()) return;
    // levelUpdateFinal returns nothing, so the step count itself tells whether the purchase went
    // through. A refused one leaves it unchanged and the window as it was.
    const int before = skill->mySkill->myLevel;
    // The list updates its row when it is open; the step is the same without it.
    if (SkillList* list = SkillList::getInstance()) list->levelUpdateFinal(index);
    else SkillList::buyUpgradeStep(index, true);
    if (skill->mySkill->myLevel == before) return;
    showLevel(*skill);
    // The heading and description change only with a full level: 19 to 20 rebuilds them, 20 to 21
    // needs just the steps text that showLevel has already set.
    if (skill->mySkill->myLevel % 10 == 0) loadReward();
}

// Refreshes everything, the reward included, without comparing steps: the values may have moved by
// more than one step or backwards.
void SkillUpdatePanel::showSavedValues() {
    const SkillData* skill = skillOf(index);
    if (!skill) return;
    showLevel(*skill);
    loadReward();
}

void SkillUpdatePanel::showLevel(const SkillData& shown) {
    const SkillData* skill = &shown;
    updateProgressBar();
    if (priceLabel) {
        // The new text goes in before the width is measured, since a longer price moves the start
        // of the pair. The 0.7 and the gap of 6 must match those in loadSkillUpgrade, or the pair
        // would jump at the first refresh.
        priceLabel->setString(priceText(skill));
        if (upgradeButton) {
            const Size box = upgradeButton->getContentSize();
            auto* bucks = upgradeButton->getChildByName("btnScoreBarBack");
            const float iconWidth = bucks ? bucks->getContentSize().width * 0.7f : 0;
            const float start = (box.width - iconWidth - 6 - priceLabel->getContentSize().width) / 2;
            if (bucks) bucks->setPosition(start + iconWidth / 2, box.height / 2);
            priceLabel->setPosition(start + iconWidth + 6, box.height / 2);
        }
    }
    if (levelLabel) levelLabel->setString("Level " + std::to_string(skill->getMySkillLevel()));
    if (auto* steps = rewardNode ? rewardNode->getChildByName<Label*>("lblSkillSteps") : nullptr)
        steps->setString(stepsText(*skill));
    // At the top level the window offers no further step.
    if (upgradeButton) upgradeButton->setVisible(!skill->isTopLevel());
}
