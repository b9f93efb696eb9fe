/*
 * Runs the market tab that trades bucks for three daily merchant deals and resets the game for
 * prestige points. The static rules (refreshDailyStock, buyDeal, performReset) work on the stored
 * settings and the wallet without a panel on screen. The panel copies their results into its
 * fields when it opens, lays its blocks out from top to bottom and offers those copies. A touch on
 * a deal or on the reset raises an alert, alertViewCallBack receives the answer, and the matching
 * start method calls the rule, which checks its conditions again before it writes.
 */
#include "panels/HeroSoulPanel.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/AchievementData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/StoredValues.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/PanelIds.h"
#include "panels/ScrollableButton.h"
#include "ui/Widgets.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

// The panel getInstance hands out. It is set as the last step of init and does not own the panel,
// so a panel whose init failed is not reachable here.
HeroSoulPanel* s_panel = nullptr;

BigNumber number(long long n) { return CC::getNewVector(std::to_string(n), "0"); }
std::string abbreviation(const BigNumber& value) { return CC::getAbbreviationForValue(value); }

// Writes a number as the array of its string elements in their stored order, so the dump keeps the
// exact value instead of a rounded one. An empty number becomes an empty array.
nlohmann::json valueJson(const BigNumber& value) {
    nlohmann::json array = nlohmann::json::array();
    for (const std::string& element : value) array.push_back(element);
    return array;
}

// Maps a deal to the settings key of its stock. Null means the number is not a deal, and
// dealStock, dealStockToday and buyDeal use that as their test, so a new deal has to be added here
// first.
const char* stockKey(int deal) {
    switch (deal) {
        case HeroSoulPanel::kAutoTapper:
            return SettingsKeys::TagAutoTapper;
        case HeroSoulPanel::kGoldBag:
            return SettingsKeys::TagGoldBag;
        case HeroSoulPanel::kMagnet:
            return SettingsKeys::TagMagnet;
        default:
            return nullptr;
    }
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json HeroSoulPanel::dumpSection() {
    // A dump reads the stock as the tab would show it today; the refill
    // itself is written only when the game opens the tab or buys a deal.
    return nlohmann::json{{"points_offered", valueJson(HeroSoulPanel::currentPrestigePoints())},
                          {"stock",
                           {{"auto_tapper", HeroSoulPanel::dealStockToday(HeroSoulPanel::kAutoTapper)},
                            {"gold_bag", HeroSoulPanel::dealStockToday(HeroSoulPanel::kGoldBag)},
                            {"magnet", HeroSoulPanel::dealStockToday(HeroSoulPanel::kMagnet)}}}};
}

// ---------------------------------------------------------------- rules

BigNumber HeroSoulPanel::currentPrestigePoints() { return DBZone::getPrestigePoints(DBZone::getZoneId()); }

namespace {

// Whether the stocks refill today: a clock put back refills nothing; the next
// day after the date it now shows does.
bool stockRefillsToday() {
    const std::string last = UserDefault::getInstance()->getStringForKey(SettingsKeys::OthersDate, "");
    return stored::isNewDay(last, GameApp::getCurrentDate());
}

}  // namespace

// Brings the stored stocks up to the current day. There are four outcomes: the same day does
// nothing, a stored day slightly ahead is kept, one far ahead is replaced without a refill, and
// otherwise today is stored, with full stocks if it counts as a new day.
void HeroSoulPanel::refreshDailyStock() {
    UserDefault* settings = UserDefault::getInstance();
    const std::string today = GameApp::getCurrentDate();
    const std::string last = settings->getStringForKey(SettingsKeys::OthersDate, "");
    if (last == today) return;
    int64_t lastDay = 0, todayDay = 0;
    // Both dates must parse before they can be compared as day numbers. With the two-day limit, a
    // stored day 100 and a clock at day 98 differ by 2 and nothing is written. At day 97 the
    // difference is 3, so the stored day becomes 97 with the stocks left alone, and day 98 then
    // refills.
    if (stored::dayNumber(last, lastDay) && stored::dayNumber(today, todayDay) && lastDay > todayDay) {
        // A clock put back a day or two refills nothing and keeps the stored
        // day, so going forward again to it is no new day either. Further
        // ahead the day is damaged: today replaces it, and tomorrow refills.
        if (lastDay - todayDay <= stored::kMaxAheadDays) return;
        std::fprintf(stderr,
                     "tapbattle: the merchant's day (%s) is %s, more than two days ahead of today (%s); it is "
                     "damaged and replaced by today\n",
                     SettingsKeys::OthersDate, last.c_str(), today.c_str());
        SaveTransaction change;
        change.setString(SettingsKeys::OthersDate, today);
        change.commit();
        return;
    }
    // Decided before today's date goes into the transaction, because stockRefillsToday compares
    // the stored date with today and would find no new day once the two are equal.
    const bool newDay = stockRefillsToday();
    SaveTransaction change;
    change.setString(SettingsKeys::OthersDate, today);
    // Date and stocks go into the same transaction. If the date were saved without the stocks, the
    // next call would return at the same-day test and the refill would be lost for that day.
    if (newDay)
        for (int deal : {kAutoTapper, kGoldBag, kMagnet}) change.setInteger(stockKey(deal), kDailyStock);
    change.commit();
}

// Reads the stored count without looking at the date, so it gives today's figure only after
// refreshDailyStock has run. A number that is not a deal has a stock of 0, which makes it
// impossible to buy.
int HeroSoulPanel::dealStock(int deal) {
    const char* key = stockKey(deal);
    if (!key) return 0;
    return stored::settingsInt(key, kDailyStock, 0, kDailyStock);
}

// Answers what the stock would be after a refill without writing one. If the stored count is 0 and
// a new day has begun, this returns kDailyStock while dealStock still returns 0.
int HeroSoulPanel::dealStockToday(int deal) {
    if (!stockKey(deal)) return 0;
    return stockRefillsToday() ? kDailyStock : dealStock(deal);
}

// A bag is worth 60 times the reward of the current zone, so its value changes with the zone. With
// a zone reward of 500 it holds 30,000 coins.
BigNumber HeroSoulPanel::goldBagValue() {
    return CC::multiplication(DBZone::getZoneReward(DBZone::getZoneId(), 1, false), number(60));
}

// Buys one deal, or returns false when the deal is unknown, out of stock, already running or too
// expensive, all tested before anything is changed. The stock is read from the settings and not
// from the panel's copy, so the method works without an open panel. goldBagCoins fixes the payout
// of a gold bag; when it is null the current zone decides, and the other deals ignore it.
bool HeroSoulPanel::buyDeal(const ui::ScreenContext& ctx, int deal, const BigNumber* goldBagCoins) {
    const char* key = stockKey(deal);
    if (!key) return false;
    const int stock = dealStock(deal);
    if (stock <= 0) return false;
    ui::BattleActions* fight = ctx.battleActions();
    // A boost that is still running is refused, since buying it again would take the price and
    // overwrite its start time. With no battle to ask, this test is passed over.
    if (deal == kAutoTapper && fight && fight->autoTapperRunning()) return false;
    if (deal == kMagnet && fight && fight->magnetRunning()) return false;
    Resources* wallet = Resources::sharedManager();
    const BigNumber price = number(kDealPrice);
    if (!wallet->checkResourceAvailable(resource::kBucks, price, true)) return false;

    // The payout is settled before the transaction opens. The other deals get an empty number,
    // which is never added to the wallet because only the gold bag branch below uses it.
    const BigNumber coins = deal != kGoldBag ? BigNumber() : goldBagCoins ? *goldBagCoins : goldBagValue();
    // Stock, start time, price and coins are all changed while this transaction is open, so that
    // payment and goods are saved together by the one commit. Keep new side effects that cannot be
    // undone after the commit.
    SaveTransaction change;
    change.setInteger(key, stock - 1);
    if (deal == kAutoTapper) change.setInteger(SettingsKeys::AutoTapper, GameApp::getTime());
    if (deal == kMagnet) change.setInteger(SettingsKeys::Magnet, GameApp::getTime());
    wallet->subResource(resource::kBucks, price);
    if (deal == kGoldBag) wallet->addResource(resource::kCoins, coins);
    if (!change.commit()) return false;
    // The start time is stored: the battle shows the boost from it.
    if (fight && deal == kAutoTapper) fight->showAutoTapper();
    if (fight && deal == kMagnet) fight->showMagnet();
    return true;
}

// Trades the current progress for the given points. The caller must work the points out
// beforehand: currentPrestigePoints depends on the zone, and the zone is set back to 1 in here.
// Empty or zero points are refused before anything is touched, so progress is not given up for
// nothing.
bool HeroSoulPanel::performReset(const ui::ScreenContext& ctx, const BigNumber& points) {
    if (points.empty() || CC::isNumberZero(points)) return false;
    GameData* data = ctx.data;
    ui::BattleActions* fight = ctx.battleActions();
    Resources* wallet = Resources::sharedManager();
    {
        // Opened in a block of its own so that it has ended before the signals and the stage
        // reload below. Everything that must be saved as one reset belongs inside the block.
        SaveTransaction change;
        HeroData::heroDataReset();
        SkillData::skillDataReset();
        wallet->resetResources();
        wallet->setDpsValue(true);
        wallet->setTapDamageValue();
        change.setInteger(SettingsKeys::CurrentZoneId, 1);
        change.setInteger(SettingsKeys::CurrentOpponentIndex, 0);
        if (fight) fight->resetZone();
        // Added after resetResources, so the wallet's reset cannot affect the new points. The same
        // amount goes to the spendable and the lifetime totals.
        wallet->addResource(resource::kPrestige, points);
        wallet->addResource(resource::kLifetimePrestige, points);
        AchievementData::checkGoalCompletion(achievementKind::kPrestiges, "0", "1");
        change.setInteger(SettingsKeys::TotalHeroList, 0);
        // Nothing landed: the lists, the wallet and the battle show the saved game again.
        if (!change.commit()) return false;
    }
    // The hero list reveals its rows again from the first hero on.
    if (data) data->unlockedHeroCount = 0;
    // Worked out a second time because the first run, inside the transaction, came before the
    // prestige points were added to the wallet.
    wallet->setDpsValue(true);
    wallet->setTapDamageValue();
    // Handed over only after a successful commit, so a reset that failed to save leaves no reward
    // pending.
    if (data) data->pendingPrestigeReward = points;
    // The market's skill bar and its mana, which the reset refilled.
    if (ctx.nav) {
        // Sent after the save and the recalculation, so listeners that read the game's state find
        // it already reset.
        ctx.nav->skillBarChanged.emit();
        ctx.nav->manaChanged.emit();
    }
    if (fight) fight->reloadZoneStage();
    return true;
}

// ---------------------------------------------------------------- panel

HeroSoulPanel* HeroSoulPanel::create(const ui::ScreenContext& ctx) {
    auto* panel = new HeroSoulPanel();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    // A panel that failed to initialise has not been given to the autorelease pool, so its one
    // reference is dropped here. Its destructor then leaves s_panel alone, as it was not
    // registered.
    panel->release();
    return nullptr;
}

HeroSoulPanel* HeroSoulPanel::getInstance() { return s_panel; }

HeroSoulPanel::~HeroSoulPanel() {
    // The comparison matters when a new panel is opened before the old one is destroyed: the old
    // one must not clear the pointer to its successor.
    if (s_panel == this) s_panel = nullptr;
}

// The order of the calls counts. loadQuest needs the top bar and sets elementScale, which every
// later block uses. loadData and setPrestigePoint supply the numbers the labels print. loadReset
// and loadMerchantDeal each place themselves under the block built just before them.
bool HeroSoulPanel::init(const ui::ScreenContext& context) {
    if (!StorePanel::init(context)) return false;
    loadBackGroundClicker();
    colorBackground->setOpacity(0);
    autoTapperPrice = goldBagPrice = magnetPrice = number(kDealPrice);

    loadTopBar(AssetPaths::HeroSoulPanel + "bg-header-hero-soul.png");
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    // The panel's origin is its centre, so half its height is the top edge. With a panel 1000
    // high, a gap of 3 and a bar 90 high, the bar's centre lies at 500 - 3 - 45 = 452.
    topBar->setPosition(0, panelSize.height / 2 - ctx.px(2) - barHeight / 2);

    loadData();
    setPrestigePoint();
    loadQuest();
    loadReset();
    loadMerchantDeal();
    loadScoreBar();
    s_panel = this;
    return true;
}

// Refills first and then copies, so the tab opens with today's stocks. The copies serve the labels
// and the first check on a touch; buyDeal reads the stored values again and has the last word.
void HeroSoulPanel::loadData() {
    refreshDailyStock();
    autoTapperStock = dealStock(kAutoTapper);
    goldBagStock = dealStock(kGoldBag);
    magnetStock = dealStock(kMagnet);
    setGoldBagValue();
}

// Holds the offer still while the tab is open: the alert names this value and startGoldBag passes
// the same one to buyDeal.
void HeroSoulPanel::setGoldBagValue() { goldBagValueShown = goldBagValue(); }

void HeroSoulPanel::setPrestigePoint() { prestigePoints = currentPrestigePoints(); }

int HeroSoulPanel::getStock(int deal) const {
    switch (deal) {
        case kAutoTapper:
            return autoTapperStock;
        case kGoldBag:
            return goldBagStock;
        case kMagnet:
            return magnetStock;
        default:
            return 0;
    }
}

// The blocks stand one under the other between the top bar and the market's
// tab bar (which covers the lowest 175 units of the panel).
void HeroSoulPanel::loadQuest() {
    const float s = ctx.frame.scale;
    // Removing the earlier node lets the card be built again without leaving a second one
    // underneath.
    if (questNode) questNode->removeFromParentAndCleanup(true);
    questNode = Node::create();
    questNode->setName("nodeQuest");
    addChild(questNode, 2);

    Sprite* bg = Sprite::create(AssetPaths::HeroSoulPanel + "bg-current-quest.png");
    bg->setName("imgCurrentQuest");
    // The cards at the UI scale like every other screen, centred in a wider
    // window (fitted to the width they were 1.69 at 1080 wide, not 1.5).
    elementScale = s;
    const float e = elementScale;
    // Positions refer to centres, so half the scaled height gives an edge. If the bar ends at 407,
    // the gap is 12 and a card 200 high has a scale of 1.5, the card's centre is at 407 - 12 - 150
    // = 245.
    const float barBottom = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2;
    const Size box = bg->getContentSize();
    bg->setScale(e);
    bg->setPosition(0, barBottom - ctx.px(8) - box.height * e / 2);
    questNode->addChild(bg);

    MenuItemSprite* seeAll = createButton(AssetPaths::HeroSoulPanel + "btn-see-all.png");
    seeAll->setName("btnSeeAll");
    seeAll->setCallback([this](Ref* sender) { seeAllCallBack(sender); });
    const Size button = seeAll->getContentSize();
    seeAll->setPosition(box.width - button.width / 2 - 20, button.height / 2 + 20);
    Menu* menu = Menu::create(seeAll, nullptr);
    menu->setPosition(Vec2::ZERO);
    bg->addChild(menu, 2);
    if (AchievementData::isAchievementBucksOk()) {
        Sprite* badge = Sprite::create(AssetPaths::ClickerStore + "alart-icon.png");
        badge->setName("imgQuestAlert");
        badge->setScale(0.5f);
        badge->setPosition(button.width - 5, button.height - 5);
        seeAll->addChild(badge, 1);
    }

    const AchievementData* quest = nullptr;
    // The first zone achievement in the list is taken as the quest, and incomplete entries are
    // skipped. If there is none, the card keeps only its button, with the alert badge if one is
    // due.
    for (const AchievementData* a : ctx.data->achievementList)
        if (a && a->info && a->info->achieveType == achievementKind::kZones) {
            quest = a;
            break;
        }
    if (!quest) return;

    // In the background's own units (it carries the element scale).
    Sprite* icon =
        Sprite::create(AssetPaths::Achievement + "achievement-" + std::to_string(quest->info->achieveId) + ".png");
    icon->setName("imgQuestIcon");
    icon->setScale(0.62f);
    icon->setPosition(box.width / 2 - 220, box.height / 2);
    bg->addChild(icon, 1);

    const float textLeft = icon->getPositionX() + icon->getContentSize().width * 0.62f / 2 + 20;
    auto addText = [&](const std::string& name, const std::string& text, float size, bool bold, float y) {
        Label* label = bold ? createLabelWithBold(text, size) : createLabel(text, size);
        label->setName(name);
        label->setTextColor(Color4B::BLACK);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setPosition(textLeft, y);
        bg->addChild(label, 1);
    };
    addText("lblNextQuest", "Next Quest", 25, true, box.height - 45);
    const int step = quest->firstOpenStep;
    // A negative step or one past the end of the rewards means there is nothing left to earn, so
    // the index is tested before the list is read.
    const std::string reward = step < 0 || step >= int(quest->rewards.size()) ? std::string("Completed")
                                                                              : quest->rewards[size_t(step)] + " Bucks";
    addText("lblQuestReward", reward, 20, false, box.height - 80);

    Sprite* frame = Sprite::create(AssetPaths::HeroSoulPanel + "bg-progress-bar.png");
    frame->setName("imgProgressBar");
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    frame->setPosition(textLeft, box.height - 125);
    bg->addChild(frame, 1);
    ProgressTimer* fill = ProgressTimer::create(Sprite::create(AssetPaths::HeroSoulPanel + "progress-bar.png"));
    fill->setName("proTimeProgressBar");
    fill->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x only make the bar grow from left to
    // right at full height.
    fill->setMidpoint(Vec2(0, 0));
    fill->setBarChangeRate(Vec2(1, 0));
    fill->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(fill, 1);
    std::string current = "0", target = "0";
    if (step >= 0 && step < int(quest->targets.size())) {
        current = AchievementData::getCurrentStepValue(achievementKind::kZones, quest->info->achieveKey);
        target = quest->targets[size_t(step)];
    }
    // Both values stay "0" when no step is open, and the bar is then shown full. This also keeps a
    // zero target out of the percentage in that case.
    fill->setPercentage(target == "0" && current == "0" ? 100.0f : CC::getPercentage(current, target));
}

void HeroSoulPanel::loadReset() {
    const float e = elementScale;
    // Finds the quest card by the name loadQuest gave it, so the two names must stay the same.
    // Without the card, the block is placed as if the card ended 300 design units below the
    // panel's top.
    Sprite* quest = questNode ? dynamic_cast<Sprite*>(questNode->getChildByName("imgCurrentQuest")) : nullptr;
    const float questBottom =
        quest ? quest->getPositionY() - quest->getContentSize().height * e / 2 : panelSize.height / 2 - ctx.px(300);

    Sprite* cell = Sprite::create(AssetPaths::HeroSoulPanel + "bg-herosoul-reset-cell.png");
    cell->setName("imgResetCell");
    cell->setScale(e);
    const Size box = cell->getContentSize();
    cell->setPosition(0, questBottom - ctx.px(10) - box.height * e / 2);
    addChild(cell, 2);

    Label* title = createLabelWithBold("Prestige", 28);
    title->setName("lblResetTitle");
    title->setTextColor(Color4B::BLACK);
    title->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    title->setPosition(30, box.height - 45);
    cell->addChild(title, 1);
    Label* points = createLabel(abbreviation(prestigePoints), 26);
    points->setName("lblResetPoints");
    points->setTextColor(Color4B::BLACK);
    points->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    points->setPosition(30, box.height / 2 - 10);
    cell->addChild(points, 1);

    MenuItemSprite* reset = createButton(AssetPaths::HeroSoulPanel + "btn-hero-souls-reset.png");
    reset->setName("btnReset");
    reset->setCallback([this](Ref* sender) { resetCallBack(sender); });
    const Size button = reset->getContentSize();
    reset->setPosition(box.width - button.width / 2 - 30, box.height / 2);
    Menu* menu = Menu::create(reset, nullptr);
    menu->setPosition(Vec2::ZERO);
    cell->addChild(menu, 2);
}

void HeroSoulPanel::loadMerchantDeal() {
    const float e = elementScale;
    Node* cell = getChildByName("imgResetCell");
    // The reset card is found by name as well. If it is absent, the header hangs below the panel's
    // centre.
    const float cellBottom = cell ? cell->getPositionY() - cell->getContentSize().height * e / 2 : 0;
    Sprite* header = Sprite::create(AssetPaths::HeroSoulPanel + "bg-header-merchant-deal.png");
    header->setName("imgMerchantHeader");
    header->setScale(e);
    const float headerHeight = header->getContentSize().height * e;
    header->setPosition(0, cellBottom - ctx.px(10) - headerHeight / 2);
    addChild(header, 2);
    loadTableView();
}

void HeroSoulPanel::loadTableView() {
    Node* header = getChildByName("imgMerchantHeader");
    const float headerBottom =
        header ? header->getPositionY() - header->getContentSize().height * header->getScaleY() / 2 : 0;
    // The table is placed by its lower left corner, unlike the sprites around it. That is why it
    // starts half a panel width left of the centre and a full table height below the header.
    dealsTable = TableView::create(this, Size(panelSize.width, ctx.px(200)));
    dealsTable->setName("dealsTable");
    dealsTable->setDirection(ScrollView::Direction::VERTICAL);
    dealsTable->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    dealsTable->setDelegate(this);
    dealsTable->setPosition(-panelSize.width / 2, headerBottom - ctx.px(200));
    addChild(dealsTable, 15);
    dealsTable->reloadData();
}

Size HeroSoulPanel::cellSizeForTable(TableView*) { return Size(panelSize.width, 200 * ctx.frame.scale); }

// All three deals share one row, so the table has a single cell and setStockLabel can look for it
// at index 0.
long HeroSoulPanel::numberOfCellsInTableView(TableView*) { return 1; }

TableViewCell* HeroSoulPanel::tableCellAtIndex(TableView* table, long idx) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A reused cell still carries the buttons of its last use. They are removed so that the new
    // ones do not pile up on top and the lookups by name find the current labels.
    cell->removeAllChildrenWithCleanup(true);
    if (idx != 0) return cell;
    const Size size = cellSizeForTable(table);
    cell->setContentSize(size);

    struct DealButton {
        const char* image;
        const char* caption;
        int tag;
        const BigNumber* price;
    };
    const DealButton deals[] = {{"btn-auto-tapper.png", "Auto Tapper", kAutoTapper, &autoTapperPrice},
                                {"btn-gold-bag.png", "Gold Bag", kGoldBag, &goldBagPrice},
                                {"btn-magnet.png", "Magnet", kMagnet, &magnetPrice}};
    for (int i = 0; i < 3; ++i) {
        ScrollableButton* button = createScrollableButton(AssetPaths::HeroSoulPanel + deals[i].image);
        // setStockLabel rebuilds this name from the deal number minus one, so the order of the
        // array above must follow the deal numbers, counted from 1.
        button->setName("btnOthers" + std::to_string(i));
        button->setTag(deals[i].tag);
        // The button already shows its image at the UI scale (its box is the
        // scaled image): scaled once more, the deals were 1.27 times too big
        // at 720 wide and 0.56 times at 480, their texts off their cards.
        button->setCallback([this](Ref* sender) { othersCallBack(sender); });
        const Size box = button->getContentSize();
        const float step = box.width + ctx.px(15);
        // The factor i - 1 is -1, 0 and 1, which centres the row on its middle button. With a cell
        // 720 wide, buttons 200 wide and a gap of 15, the centres are at 145, 360 and 575.
        button->setPosition(size.width / 2 + (i - 1) * step, size.height / 2);
        cell->addChild(button, 1);
        createClickerButtonUpperText(button, deals[i].caption);

        Node* price = Node::create();
        price->setName("nodePrice");
        Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kBucks) + ".png");
        icon->setName("btnScoreBarBack");
        icon->setScale(ctx.px(0.6f));
        price->addChild(icon);
        Label* amount = createLabel(abbreviation(*deals[i].price), ctx.px(24));
        amount->setName("lblAmountResource");
        amount->setTextColor(Color4B::WHITE);
        ui::outlineForReading(amount, ctx.frame);
        amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        const float iconWidth = ctx.px(icon->getContentSize().width * 0.6f);
        // Icon, gap and text are centred as one group, whatever the length of the price. An icon
        // 30 wide, a gap of 5 and a text 45 wide make 80: the icon's centre goes to -25 and the
        // text starts at -5, ending at 40.
        const float total = iconWidth + ctx.px(5) + amount->getContentSize().width;
        icon->setPosition(-total / 2 + iconWidth / 2, 0);
        amount->setPosition(-total / 2 + iconWidth + ctx.px(5), 0);
        price->addChild(amount);
        price->setPosition(box.width / 2, ctx.px(48));
        button->addChild(price, 2);

        Label* stock = createLabel(std::to_string(getStock(deals[i].tag)) + " in stock", ctx.px(20));
        stock->setName("lblStock");
        stock->setTextColor(Color4B::WHITE);
        ui::outlineForReading(stock, ctx.frame);
        stock->setPosition(box.width / 2, ctx.px(17));
        button->addChild(stock, 2);
    }
    return cell;
}

void HeroSoulPanel::loadScoreBar() {
    // On the right of the top bar, where the heroes tab shows its coins: the
    // merchant header carries its caption across its middle.
    Sprite* plate = Sprite::create(AssetPaths::ClickerStore + "bg-resource-cell.png");
    plate->setName("bucksPlate");
    const float e = elementScale;
    plate->setScale(e);
    const float plateWidth = plate->getContentSize().width * e;
    // Keeps the plate's right edge 10 scaled units inside the panel, at the height of the top
    // bar's centre.
    plate->setPosition(panelSize.width / 2 - 10 * e - plateWidth / 2, topBar->getPositionY());
    addChild(plate, 3);
    const Size box = plate->getContentSize();
    Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kBucks) + ".png");
    icon->setScale(0.5f);
    icon->setPosition(30, box.height / 2);
    plate->addChild(icon, 1);
    bucksLabel = createLabel("", 24);
    bucksLabel->setName("lblBucks");
    bucksLabel->setTextColor(Color4B::YELLOW);
    bucksLabel->setDimensions(150, 40);
    bucksLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    bucksLabel->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    bucksLabel->setPosition(55, box.height / 2);
    plate->addChild(bucksLabel, 1);
    updateScoreBar();
}

void HeroSoulPanel::updateScoreBar() {
    if (bucksLabel) bucksLabel->setString(abbreviation(Resources::sharedManager()->amountOfResource(resource::kBucks)));
}

// ---------------------------------------------------------------- deals

void HeroSoulPanel::othersCallBack(Ref* sender) {
    // The tag set in tableCellAtIndex tells the buttons apart, as they all share this callback. A
    // sender that is not a node, or has another tag, is ignored.
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
        case kAutoTapper:
            setAutoTapper();
            break;
        case kGoldBag:
            setGoldBag();
            break;
        case kMagnet:
            setMagnet();
            break;
        default:
            break;
    }
}

// NO is added first and YES second, which gives YES the index 1 that alertViewCallBack waits for.
// Swapping them would turn a refusal into a purchase. The tag decides which action follows.
void HeroSoulPanel::askToConfirm(int tag, const std::string& title, const std::string& message) {
    AlertView* alert = AlertView::create(ctx, title, message, this);
    if (!alert) return;
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->setTag(tag);
    alert->show();
}

void HeroSoulPanel::setAutoTapper() {
    if (autoTapperStock <= 0) return outOfStockAlert();
    ui::BattleActions* fight = ctx.battleActions();
    // Returns without an alert while the boost is running. buyDeal makes the same test again,
    // because the state may have changed by the time the player answers.
    if (fight && fight->autoTapperRunning()) return;
    askToConfirm(kAutoTapperAlert, "Auto Tapper?",
                 "Do you want to start auto tapper for " + abbreviation(autoTapperPrice) + " bucks?");
}

void HeroSoulPanel::setGoldBag() {
    if (goldBagStock <= 0) return outOfStockAlert();
    askToConfirm(kGoldBagAlert, "Gold Bag?",
                 "Do you want to get " + abbreviation(goldBagValueShown) + " coins for " + abbreviation(goldBagPrice) +
                     " bucks?");
}

void HeroSoulPanel::setMagnet() {
    if (magnetStock <= 0) return outOfStockAlert();
    ui::BattleActions* fight = ctx.battleActions();
    if (fight && fight->magnetRunning()) return;
    askToConfirm(kMagnetAlert, "Magnet?",
                 "Do you want enable magnet for 15m for " + abbreviation(magnetPrice) + " bucks?");
}

// Its single button has index 0, so alertViewCallBack takes no action when it is pressed.
void HeroSoulPanel::outOfStockAlert() {
    AlertView* alert = AlertView::create(ctx, "Can't Use", "Out Of Stock\nCome back tomorrow", this);
    if (!alert) return;
    alert->addButtonWithTitle("OK");
    alert->setTag(kOutOfStockAlert);
    alert->show();
}

void HeroSoulPanel::setStockLabel(int deal) {
    if (!dealsTable) return;
    TableViewCell* cell = dealsTable->cellAtIndex(0);
    // A deal numbered 2 leads to btnOthers1, the second button. Each step of the lookup may give
    // null, for instance while the cell is not built, and the label is then left as it is.
    Node* button = cell ? cell->getChildByName("btnOthers" + std::to_string(deal - 1)) : nullptr;
    auto* label = button ? dynamic_cast<Label*>(button->getChildByName("lblStock")) : nullptr;
    if (label) label->setString(std::to_string(getStock(deal)) + " in stock");
}

// A refused purchase leaves the market open and the copies unchanged. After a successful one,
// closeMarket is emitted last, so nothing of this panel is used once the market has been told to
// close.
void HeroSoulPanel::startAutoTapper() {
    if (!buyDeal(ctx, kAutoTapper)) return;
    autoTapperStock = dealStock(kAutoTapper);
    updateScoreBar();
    if (ctx.nav) ctx.nav->closeMarket.emit();
}

void HeroSoulPanel::startMagnet() {
    if (!buyDeal(ctx, kMagnet)) return;
    magnetStock = dealStock(kMagnet);
    updateScoreBar();
    if (ctx.nav) ctx.nav->closeMarket.emit();
}

void HeroSoulPanel::startGoldBag() {
    // Asked ahead of buyDeal, which asks again, so that the click sound is not played for a
    // purchase the bucks cannot cover.
    if (!Resources::sharedManager()->checkResourceAvailable(resource::kBucks, goldBagPrice, true)) return;
    AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "click.mp3");
    // The bag pays what its alert offered, though the zone may have moved on
    // since the tab opened.
    if (!buyDeal(ctx, kGoldBag, &goldBagValueShown)) return;
    goldBagStock = dealStock(kGoldBag);
    // This purchase does not close the market as the two boosts do, so the count on the button has
    // to be refreshed in place.
    setStockLabel(kGoldBag);
    updateScoreBar();
}

// ---------------------------------------------------------------- reset

void HeroSoulPanel::resetCallBack(Ref*) {
    // With no points on offer, an alert with a single button explains this instead of asking, so
    // this path cannot lead to resetFinal.
    if (CC::isNumberZero(prestigePoints)) {
        AlertView* alert =
            AlertView::create(ctx, "Can't Reset?", "You don't get enough prestige point to reset?", this);
        if (!alert) return;
        alert->addButtonWithTitle("OK");
        alert->setTag(kCantResetAlert);
        alert->show();
        return;
    }
    askToConfirm(kResetAlert, "Reset?", "Do you want to reset for " + abbreviation(prestigePoints) + " Pestige point?");
}

void HeroSoulPanel::resetFinal() {
    // The points were offered when the tab opened; the zone cannot have moved
    // while the tab is up, but a reset at zone 50 or below gives nothing.
    if (!performReset(ctx, prestigePoints)) return;
    if (ctx.nav) ctx.nav->closeMarket.emit();
}

void HeroSoulPanel::seeAllCallBack(Ref*) {
    AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "click.mp3");
    if (ctx.nav) ctx.nav->openPanel.emit(PanelId::kAchievement);
}

void HeroSoulPanel::alertViewCallBack(int tag, int buttonIndex) {
    // Index 1 is the YES of askToConfirm. All other answers end here, including the OK of the
    // alerts that only inform.
    if (buttonIndex != 1) return;
    switch (tag) {
        case kResetAlert:
            resetFinal();
            break;
        case kAutoTapperAlert:
            startAutoTapper();
            break;
        case kGoldBagAlert:
            startGoldBag();
            break;
        case kMagnetAlert:
            startMagnet();
            break;
        default:
            break;
    }
}
