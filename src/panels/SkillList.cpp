/*
 * Lists the skills and holds the rules for putting one on the battle bar, taking it off and
 * raising its level. A tap on a row's button carries the skill's index in the button's tag; the
 * callback reads it back, calls the matching rule and then updates that row in place. The rules
 * change the skill's database row inside a SaveTransaction and act on the rest of the game only
 * once the commit has succeeded. They go through skillOf, which turns a bad index into null, so
 * they need no listed row for the skill. The index is the position in GameData's skillList
 * throughout, which is neither the skill's id nor its place in the table.
 */
#include "panels/SkillList.h"

#include <algorithm>

#include "battle/ZoneHud.h"
#include "data/AssetPaths.h"
#include "data/DBHero.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "engine/AudioEngine.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "game/GameApp.h"
#include "panels/AlertView.h"
#include "panels/ClickerMarket.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillBar.h"
#include "panels/SkillButton.h"
#include "panels/SkillUpdatePanel.h"

using namespace engine;

namespace {

// The panel whose init finished last. The panel does not belong to this pointer, and it is null
// while none is up.
SkillList* s_skillList = nullptr;

// Design units between the list's bottom and the market's tabs.
constexpr float kListGapAboveTabs = 8;

void playSound(const char* file) { AudioEngine::getInstance()->playEffect(AssetPaths::Sound + file); }

// A skill returned from here has both its saved row and its catalogue info, so callers use mySkill
// and skillInfo without a check of their own. No game data, an index out of range (the -1 of tagOf
// too) or a half-filled entry all give null.
SkillData* skillOf(int index) {
    GameData* app = GameData::current();
    if (!app || index < 0 || index >= int(app->skillList.size())) return nullptr;
    SkillData* skill = app->skillList[size_t(index)];
    return skill && skill->mySkill && skill->skillInfo ? skill : nullptr;
}

// Progress within the current block of ten levels: level 23 gives 3 * 10 = 30, and level 30 starts
// again at 0. The top level is taken first so that it shows a full bar whatever its last digit. A
// negative level counts as 0, as % would keep the sign.
int progressPercent(const SkillData* skill) {
    return skill->isTopLevel() ? 100 : (std::max(skill->mySkill->myLevel, 0) % 10) * 10;
}

// The bar that is up is built again by its owner, the market.
void rebuildBar() {
    if (SkillBar* bar = SkillBar::current()) bar->askRebuild();
}

// -1 for a null sender or one that is not a Node; skillOf then refuses it, so a callback needs no
// check here.
int tagOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

// On success the autorelease pool holds the only reference, so the caller has to add the panel to
// a parent or retain it. A failed init drops that reference at once.
SkillList* SkillList::create(const ui::ScreenContext& ctx) {
    auto* panel = new SkillList();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

SkillList* SkillList::getInstance() { return s_skillList; }

SkillList::~SkillList() {
    // A newer panel may have registered itself before this one dies; the comparison keeps its
    // pointer from being wiped.
    if (s_skillList == this) s_skillList = nullptr;
}

SkillData* SkillList::skillAt(int index) const { return skillOf(index); }

// Returns positions in skillList, not skill ids. With four skills of which the second has id 0,
// the result is 0, 2, 3.
std::vector<int> SkillList::listedSkills() {
    std::vector<int> listed;
    GameData* app = GameData::current();
    if (!app) return listed;
    for (size_t i = 0; i < app->skillList.size(); ++i) {
        const SkillData* skill = skillOf(int(i));
        // A row whose skill left the catalogue in an update cannot be shown or used.
        if (skill && skill->skillInfo->skillId != 0) listed.push_back(int(i));
    }
    return listed;
}

bool SkillList::init(const ui::ScreenContext& context) {
    // The base swallows every touch that reaches the panel (setTouchEnable).
    if (!StorePanel::init(context)) return false;
    colorBackground->setOpacity(0);

    // The header comes before the table because loadTableView measures topBar to find the height
    // that is left.
    loadTopBar(AssetPaths::SkillList + "bg-header-skill.png");
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    // The panel is laid out around its centre, as the market carries it.
    topBar->setPosition(0, panelSize.height / 2 - px(2) - barHeight / 2);

    // The rows at the UI scale like every other screen, centred in a wider window.
    elementScale = ctx.frame.scale;

    // Has to be filled before loadTableView, whose reloadData asks at once for the row count and
    // the cells. It is a snapshot that maps a table row to a skill index.
    rows = listedSkills();
    loadTableView();
    // Registered last, so a panel whose base init failed never shows up in getInstance.
    s_skillList = this;
    return true;
}

void SkillList::setTouchEnable() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from whatever lies behind.
    // There is no hit test here, so position does not matter. Scene graph priority lets nodes
    // drawn in front of the panel, such as the row buttons, have the touch first.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void SkillList::loadTableView() {
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    // Between the header and the market's tab bar, down to just above the
    // tabs: 175 units up it left an empty band above them.
    const float bottom = px(kTabBarHeight + kListGapAboveTabs);
    // Example with px(n) = n, a panel 800 high, a header of 60 and bottom at 100: the height is
    // 800 - 100 - 60 - 10 = 630. The table then runs from -300 to 330 around the centre, and the
    // header's lower edge is at 400 - 2 - 60 = 338, which leaves a gap of 8.
    const float height = panelSize.height - bottom - barHeight - px(10);
    table = TableView::create(this, Size(panelSize.width, height));
    table->setName("skillTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(-panelSize.width / 2, bottom - panelSize.height / 2);
    addChild(table, 15);
    // Comes after the direction, fill order and delegate are set, since it lays out the cells by
    // them.
    table->reloadData();
}

// Must stay equal to the rowHeight that tableCellAtIndex lays its contents out in.
Size SkillList::tableCellSizeForIndex(TableView*, long) { return Size(panelSize.width, rowUnits(170)); }

long SkillList::numberOfCellsInTableView(TableView*) { return long(rows.size()); }

// Goes from skill index to table row through rows. Null before the table exists, for a skill that
// is not listed, and for a row that is scrolled out of view and has no cell at the moment.
TableViewCell* SkillList::cellForSkill(int index) const {
    if (!table) return nullptr;
    const auto it = std::find(rows.begin(), rows.end(), index);
    return it == rows.end() ? nullptr : table->cellAtIndex(long(it - rows.begin()));
}

TableViewCell* SkillList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A dequeued cell still carries the row it showed before; its labels and buttons, with their
    // old tags, have to go before the new ones are added.
    cell->removeAllChildrenWithCleanup(true);
    if (idx < 0 || idx >= long(rows.size())) return cell;
    const int index = rows[size_t(idx)];
    const SkillData* skill = skillAt(index);
    if (!skill) return cell;
    const int id = skill->mySkill->skillId;
    cell->setName("skillRow" + std::to_string(id));

    const float es = elementScale;
    // Used as a divisor for the button scale below, hence the fallback to 1.
    const float uiScale = ctx.frame.scale > 0 ? ctx.frame.scale : 1.0f;
    const float rowWidth = panelSize.width, rowHeight = rowUnits(170);
    const float mid = rowHeight / 2;
    cell->setContentSize(Size(rowWidth, rowHeight));

    Sprite* bg = Sprite::create(AssetPaths::ClickerStore + "bg-tableview-cell.png");
    bg->setScale(es);
    bg->setPosition(rowWidth / 2, mid);
    cell->addChild(bg);
    const Size bgSize(bg->getContentSize().width * es, bg->getContentSize().height * es);
    // Everything in the row is placed from the edges of the background, not of the cell. In a cell
    // 1000 wide with a background of 640, left is 180 and right is 820.
    const float left = rowWidth / 2 - bgSize.width / 2;
    const float right = rowWidth / 2 + bgSize.width / 2;

    Sprite* icon = Sprite::create(AssetPaths::SkillIcon + "skill-icon-" + std::to_string(id) + ".png");
    icon->setName("skillIcon");
    icon->setScale(rowUnits(80) / 128);
    icon->setPosition(left + rowUnits(70), mid);
    cell->addChild(icon, 1);

    // Text starts right of the icon and stops before the buttons.
    const float textLeft = left + rowUnits(125);
    // Of the 270 units taken off, 125 lie left of the text and the other 145 are kept free for the
    // buttons on the right.
    const float textWidth = bgSize.width - rowUnits(270);
    Label* name = createLabel(skill->skillInfo->skillName, rowUnits(30));
    name->setName("lblName");
    name->setTextColor(Color4B::BLACK);
    name->setDimensions(textWidth, rowUnits(40));
    name->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    name->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    name->setPosition(textLeft, mid + rowUnits(40));
    cell->addChild(name, 2);

    // A locked skill's row ends here with its name and the hero that unlocks it. It has no
    // buttons, level or progress bar, which is why refreshRow looks up each child before using it.
    if (skill->mySkill->isEnable != 1) {
        const std::unique_ptr<DBHero> hero = DBHero::getHeroInfo(skill->skillInfo->unlockHeroId);
        Label* unlock = createLabel("Unlock " + (hero ? hero->heroName : std::string()), rowUnits(25));
        unlock->setName("lblUnlock");
        unlock->setTextColor(Color4B::BLUE);
        unlock->setDimensions(textWidth, rowUnits(40));
        unlock->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        unlock->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        unlock->setPosition(textLeft, mid);
        cell->addChild(unlock, 2);
        return cell;
    }

    auto addButton = [&](const std::string& file, const std::string& buttonName, float y,
                         void (SkillList::*handler)(Ref*)) {
        ScrollableButton* button = createScrollableButton(AssetPaths::SkillList + file);
        // With elementScale as init leaves it, es / uiScale is 1; the width below uses the same
        // factor so that the button's right edge stays 10 units inside the background.
        button->setName(buttonName);
        // The sprite carries the UI scale already; the node adds the rest of the row's scale.
        button->setScale(es / uiScale);
        const float width = button->getContentSize().width * es / uiScale;
        button->setPosition(right - width / 2 - rowUnits(10), y);
        button->setTag(index);
        // The callback outlives this function, so it captures the panel and the handler by value
        // and none of the locals.
        button->setCallback([this, handler](Ref* sender) { (this->*handler)(sender); });
        cell->addChild(button, 3);
        return button;
    };
    ScrollableButton* on =
        addButton("btn-skill-active.png", "btnActive", mid + rowUnits(30), &SkillList::activeCallBack);
    ScrollableButton* off =
        addButton("btn-skill-inactive.png", "btnInActive", mid + rowUnits(30), &SkillList::inActiveCallBack);
    // Both buttons sit on the same spot and exactly one is visible, so refreshRow can switch them
    // without building the row again.
    const bool onBar = skill->mySkill->isActive == 1;
    on->setVisible(!onBar);
    off->setVisible(onBar);
    ScrollableButton* upgrade =
        addButton("bg-skill-level-update.png", "btnUpdateLevel", mid - rowUnits(30), &SkillList::levelUpdateCallBack);
    upgrade->setVisible(!skill->isTopLevel());

    Label* lvl = createLabel("LVL: ", rowUnits(20));
    lvl->setName("lblLevelName");
    lvl->setTextColor(Color4B::BLACK);
    lvl->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    lvl->setPosition(textLeft, mid);
    cell->addChild(lvl, 2);
    Label* level = createLabel(std::to_string(skill->getMySkillLevel()), rowUnits(25));
    level->setName("lblLevel");
    level->setTextColor(Color4B::BLUE);
    level->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    level->setPosition(textLeft + rowUnits(50), mid + rowUnits(1));
    cell->addChild(level, 2);

    Sprite* barBack = Sprite::create(AssetPaths::SkillList + "bg-skill-upgrade-progress.png");
    barBack->setName("skillProgressBack");
    barBack->setScale(es);
    const float barWidth = barBack->getContentSize().width * es;
    barBack->setPosition(textLeft + barWidth / 2, mid - rowUnits(40));
    cell->addChild(barBack, 2);
    auto* bar = ProgressTimer::create(Sprite::create(AssetPaths::SkillList + "skill-upgrade-progress.png"));
    bar->setName("progressBarTimeSkill");
    bar->setType(ProgressTimer::Type::BAR);
    // With the midpoint at the left and a change rate only in x, the bar grows from left to right
    // at full height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    // A child of barBack inherits its scale, so the centre is given in barBack's unscaled size.
    bar->setPosition(barBack->getContentSize().width / 2, barBack->getContentSize().height / 2);
    bar->setPercentage(float(progressPercent(skill)));
    barBack->addChild(bar);
    return cell;
}

// ---------------------------------------------------------------- the rules

SkillList::BarAnswer SkillList::putOnBar(int index) {
    SkillData* skill = skillOf(index);
    if (!skill || skill->mySkill->isEnable != 1 || skill->skillInfo->skillId == 0) return BarAnswer::Refused;
    // Asked before the bar's count, so a skill that is already up answers Done even when the bar
    // is full.
    if (skill->mySkill->isActive == 1) return BarAnswer::Done;
    if (SkillData::getTotalActiveSkill() >= kMaxOnBar) return BarAnswer::BarFull;
    SaveTransaction change;
    skill->mySkill->isActive = 1;
    skill->mySkill->updateDatabase();
    if (!change.commit()) return BarAnswer::NotSaved;
    rebuildBar();
    return BarAnswer::Done;
}

SkillList::BarAnswer SkillList::takeOffBar(int index) {
    SkillData* skill = skillOf(index);
    if (!skill) return BarAnswer::Refused;
    GameData* app = GameData::current();
    if (app->lastUsedSkillIndex == index) app->lastUsedSkillIndex = -1;
    DBMySKill& row = *skill->mySkill;
    // A stamp that is not 0 only means the skill was fired at some time; stateOf decides by the
    // clock whether it still runs or cools down.
    if (row.timeStamp != 0 || row.cooldownTimeStamp != 0) {
        // Stamps whose times have passed (no button counted them down) do not hold it.
        if (SkillButton::stateOf(skill) != SkillButton::State::Idle) return BarAnswer::Busy;
    }
    // Nothing to change, so no save and no rebuild. A row that is off the bar but still has old
    // stamps goes on and gets them cleared.
    if (row.isActive == 0 && row.timeStamp == 0 && row.cooldownTimeStamp == 0) return BarAnswer::Done;
    SaveTransaction change;
    row.timeStamp = row.cooldownTimeStamp = 0;
    row.isActive = 0;
    row.updateDatabase();
    if (!change.commit()) return BarAnswer::NotSaved;
    rebuildBar();
    return BarAnswer::Done;
}

bool SkillList::buyUpgradeStep(int index, bool showAlert) {
    SkillData* skill = skillOf(index);
    if (!skill || skill->isTopLevel() || skill->getLevelCount() == 0) return false;
    Resources* wallet = Resources::sharedManager();
    // Read before myLevel rises, as it is the price of the step from the present level.
    const BigNumber cost = skill->getSkillCost();
    if (!wallet->checkResourceAvailable(resource::kBucks, cost, showAlert)) return false;
    // Payment and level go into one transaction, so the save never holds one without the other.
    SaveTransaction change;
    wallet->subResource(resource::kBucks, cost);
    skill->mySkill->myLevel += 1;
    skill->mySkill->updateDatabase();
    if (!change.commit()) return false;
    // A running skill's share follows its new level at once.
    if (skill->isRunning()) {
        wallet->setTapDamageValue();
        wallet->setDpsValue(true);
    }
    return true;
}

// ---------------------------------------------------------------- the buttons

void SkillList::activeCallBack(Ref* sender) {
    const int index = tagOf(sender);
    // At most five on the bar: a sixth is ignored without a word.
    if (SkillData::getTotalActiveSkill() >= kMaxOnBar) return;
    playSound("click.mp3");
    if (putOnBar(index) != BarAnswer::Done) return;
    refreshRow(index);
}

void SkillList::inActiveCallBack(Ref* sender) {
    const int index = tagOf(sender);
    const BarAnswer answer = takeOffBar(index);
    if (answer == BarAnswer::Busy) {
        // Reached while the skill runs or cools down. The row stays as it was, since takeOffBar
        // answers Busy before it writes anything.
        AlertView* alert = AlertView::create(ctx, "Disable???", "Please disable skill first.", this);
        if (!alert) return;
        alert->addButtonWithTitle("OK");
        alert->setTag(kDisableAlertTag);
        alert->show();
        return;
    }
    if (answer != BarAnswer::Done) return;
    playSound("click.mp3");
    refreshRow(index);
}

void SkillList::levelUpdateCallBack(Ref* sender) {
    const int index = tagOf(sender);
    if (!skillAt(index)) return;
    playSound("click.mp3");
    // Buys nothing yet: the panel gets this list and the index, and the purchase itself is in
    // levelUpdateFinal.
    SkillUpdatePanel* panel = SkillUpdatePanel::create(ctx, this, index);
    if (!panel) return;
    if (ctx.nav) ctx.nav->showOnHud.emit(panel, 1);
}

void SkillList::levelUpdateFinal(int index) {
    // Passing true lets the wallet tell the player when the bucks do not cover the cost. Without a
    // purchase there is neither sound nor refresh.
    if (!buyUpgradeStep(index, true)) return;
    playSound("levelup.mp3");
    refreshRow(index);
}

// Changes the existing cell instead of reloading the table. A row without a cell needs nothing,
// because tableCellAtIndex reads the current values when it scrolls into view.
void SkillList::refreshRow(int index) {
    TableViewCell* cell = cellForSkill(index);
    const SkillData* skill = skillAt(index);
    if (!cell || !skill) return;
    const bool onBar = skill->mySkill->isActive == 1;
    if (Node* on = cell->getChildByName("btnActive")) on->setVisible(!onBar);
    if (Node* off = cell->getChildByName("btnInActive")) off->setVisible(onBar);
    if (auto* level = cell->getChildByName<Label*>("lblLevel"))
        level->setString(std::to_string(skill->getMySkillLevel()));
    if (Node* back = cell->getChildByName("skillProgressBack"))
        if (auto* bar = back->getChildByName<ProgressTimer*>("progressBarTimeSkill"))
            bar->setPercentage(float(progressPercent(skill)));
    if (Node* upgrade = cell->getChildByName("btnUpdateLevel")) upgrade->setVisible(!skill->isTopLevel());
}

// The alert raised here has a single OK button and only informs, so there is no answer to act on.
void SkillList::alertViewCallBack(int, int) {}
