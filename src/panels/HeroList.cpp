#include "panels/HeroList.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "battle/SpineObject.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBMyArtifact.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/StoredValues.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ClickerMarket.h"
#include "panels/PanelIds.h"
#include "panels/ScrollableButton.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

HeroList* s_heroList = nullptr;

// Row units from the window's right edge to the coin plate's and the amount
// selector's right ends.
constexpr float kHeaderEndInset = 28;
// Row units from the panel's top down to the list's top and from the panel's
// bottom up to the list's bottom: the list sits 30 units lower than the rows
// of the first layout, which left that band empty above the tabs, so that the
// amount selector has the room above it.
constexpr float kListTopBelowPanelTop = 175;
constexpr float kListBottomAbovePanelBottom = 145;

std::string abbreviation(const BigNumber& value) { return CC::getAbbreviationForValue(value); }

nlohmann::json valueJson(const BigNumber& value) {
    nlohmann::json array = nlohmann::json::array();
    for (const std::string& element : value) array.push_back(element);
    return array;
}

// Bumped by every level purchase, also one made without the panel (tools, the bot).
unsigned s_purchaseGeneration = 0;

// Changes whenever an owned artifact comes or levels up: the artifacts' price
// discount is part of every hero price.
long long artifactSignature() {
    GameData* app = GameData::current();
    if (!app) return 0;
    long long signature = (long long)app->artifactList.size() << 32;
    for (const ArtifactData* artifact : app->artifactList)
        if (artifact && artifact->myArtifact) signature += artifact->myArtifact->myArtifactLevel + 1;
    return signature;
}

const std::string& levelUpImage() {
    static const std::string path = AssetPaths::ClickerButton + "btn-level-up.png";
    return path;
}
const std::string& levelUpSelectedImage() {
    static const std::string path = AssetPaths::ClickerButton + "btn-level-up-selected.png";
    return path;
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json HeroList::dumpSection() {
    nlohmann::json list = nlohmann::json::array();
    GameData* app = GameData::current();
    if (!app) return list;
    for (const HeroData* hero : app->heroList) {
        if (!hero || !hero->myHero) continue;
        list.push_back({{"hero_id", hero->myHero->heroId},
                        {"level", hero->myHero->myHeroLevel},
                        {"dps", valueJson(hero->getDPS())}});
    }
    return list;
}

HeroList* HeroList::create(const ui::ScreenContext& ctx) {
    auto* panel = new HeroList();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

HeroList* HeroList::getInstance() { return s_heroList; }

HeroList::~HeroList() {
    if (s_heroList == this) s_heroList = nullptr;
}

bool HeroList::init(const ui::ScreenContext& context) {
    if (!StorePanel::init(context)) return false;
    loadBackGroundClicker();
    colorBackground->setOpacity(0);

    loadData();
    shownArtifacts = artifactSignature();
    touchState = 0;
    amount = 1;
    visibleRows = std::min<int>(1, int(heroRows.size()));

    loadTopBar(AssetPaths::HeroList + "bg-header-hero.png");
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    topBar->setPosition(0, panelSize.height / 2 - px(2) - barHeight / 2);

    // The rows at the UI scale like every other screen, centred in a wider window.
    cellScale = ctx.frame.scale;

    loadCoinDisplay();
    loadAmountSelector();
    loadTableView();
    showGoalPointer(false);

    s_heroList = this;
    return true;
}

void HeroList::loadData() {
    heroRows = ctx.data->heroList;
    priceCache.assign(heroRows.size(), PriceCache());
    schedule([this](float) { updateData(); }, 0.2f, "updateData");
}

void HeroList::loadCoinDisplay() {
    const float cs = cellScale;
    scoreBar = Sprite::create(AssetPaths::ClickerStore + "bg-resource-cell.png");
    scoreBar->setName("heroListScoreBar");
    scoreBar->setScale(cs);
    const float plateWidth = cellUnits(scoreBar->getContentSize()).width;
    // Inside the header's pointed end, which reaches the window's edge: 10
    // units in, the plate touched the edge on a narrow screen.
    scoreBar->setPosition(panelSize.width / 2 - cellUnits(kHeaderEndInset) - plateWidth / 2, topBar->getPositionY());
    addChild(scoreBar, 2);

    coinIcon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
    coinIcon->setScale(0.5f);
    scoreBar->addChild(coinIcon, 1);
    coinsLabel = createLabel(abbreviation(Resources::sharedManager()->amountOfResource(resource::kCoins)), 24);
    coinsLabel->setName("lblCoins");
    coinsLabel->setTextColor(Color4B::YELLOW);
    coinsLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    coinsLabel->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    scoreBar->addChild(coinsLabel, 1);
    setScorePosition();
}

void HeroList::loadAmountSelector() {
    const float cs = cellScale;
    amountNode = Node::create();
    amountNode->setName("nodeLevelAmount");
    addChild(amountNode, 16);

    MenuItemSprite* button = createButton(AssetPaths::ClickerButton + "btn-level-amount.png");
    button->setName("btnLevelAmount");
    button->setScale(cs);
    button->setTag(0);
    button->setCallback([this](Ref* sender) { amountCallBack(sender); });
    const Size size = cellUnits(button->getContentSize());
    // Right below the coin plate, in the band between the header's lower edge
    // and the list's top, so that it covers neither.
    const float headerBottom = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2;
    const float listTop = panelSize.height / 2 - cellUnits(kListTopBelowPanelTop);
    const Vec2 position(panelSize.width / 2 - size.width / 2 - cellUnits(kHeaderEndInset),
                        (headerBottom + listTop) / 2);
    button->setPosition(position);
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    amountNode->addChild(menu);

    // On the button, which is scaled with the cell: sizes in the button's own units.
    const Size box = button->getContentSize();
    amountLabel = createLabel("x" + std::to_string(amount), 30);
    amountLabel->setName("lblLevelAmount");
    amountLabel->setTextColor(Color4B::WHITE);
    outlineForReading(amountLabel);
    amountLabel->setDimensions(box);
    amountLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    amountLabel->setPosition(box.width / 2, box.height / 2 + 5);
    button->addChild(amountLabel, 1);
}

void HeroList::loadTableView() {
    const Size size(panelSize.width,
                    panelSize.height - cellUnits(kListBottomAbovePanelBottom) - cellUnits(kListTopBelowPanelTop));
    table = TableView::create(this, size);
    table->setName("heroTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(-panelSize.width / 2, cellUnits(kListBottomAbovePanelBottom) - panelSize.height / 2);
    addChild(table, 15);
    table->reloadData();
}

// --- rows

long HeroList::rowForDataIndex(int dataIndex) const { return dataIndex == 0 ? 0 : visibleRows - dataIndex; }

int HeroList::dataIndexForRow(long row) const { return row == 0 ? 0 : int(visibleRows - row); }

TableViewCell* HeroList::cellForDataIndex(int dataIndex) const {
    if (!table || dataIndex < 0 || dataIndex >= visibleRows) return nullptr;
    return table->cellAtIndex(rowForDataIndex(dataIndex));
}

Size HeroList::tableCellSizeForIndex(TableView*, long) { return Size(panelSize.width, cellUnits(165)); }

long HeroList::numberOfCellsInTableView(TableView*) { return visibleRows; }

std::string HeroList::contributionText(const HeroData* hero) {
    const bool tapping = hero->hero && hero->hero->isTappingHero();
    return abbreviation(hero->getDPS()) + (tapping ? " Tap Damage" : " DPS");
}

std::string HeroList::getSelectedAmountString() const { return amount == 1 ? "LVL UP" : "x" + std::to_string(amount); }

TableViewCell* HeroList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);

    const int d = dataIndexForRow(idx);
    if (d < 0 || d >= int(heroRows.size())) return cell;
    HeroData* hero = heroRows[size_t(d)];
    cell->setName("heroRow" + std::to_string(hero->myHero->heroId));

    const float cs = cellScale;
    const float rowWidth = panelSize.width, rowHeight = cellUnits(165);
    const float mid = rowHeight / 2;
    cell->setContentSize(Size(rowWidth, rowHeight));  // what a row touch must hit

    Sprite* bg = Sprite::create(AssetPaths::ClickerStore + "bg-tableview-cell.png");
    bg->setName("bgHeroRow");
    bg->setScale(cs);
    bg->setPosition(rowWidth / 2, mid);
    cell->addChild(bg);
    const Size bgSize = cellUnits(bg->getContentSize());
    const float left = rowWidth / 2 - bgSize.width / 2;
    const float right = rowWidth / 2 + bgSize.width / 2;

    Sprite* box = Sprite::create(AssetPaths::HeroList + "bg-hero-icon-box.png");
    box->setScale(cs);
    box->setPosition(left + cellUnits(20) + cellUnits(box->getContentSize()).width / 2, mid);
    cell->addChild(box, 1);
    Sprite* portrait = Sprite::create(AssetPaths::Hero + "hero-" + std::to_string(hero->myHero->heroId) + ".png");
    portrait->setName("heroPortrait");
    portrait->setScale(cellUnits(0.62f));
    portrait->setPosition(box->getPosition());
    cell->addChild(portrait, 2);

    // Name and contribution share the row's box; their text starts 140 x cs in.
    const float textX = left + cellUnits(140) + bgSize.width / 2;
    const std::string heroName = hero->hero ? hero->hero->heroName : "";
    Label* name = createLabel(heroName, cellUnits(30));
    name->setName("lblName");
    name->setTextColor(Color4B::BLACK);
    name->setDimensions(bgSize);
    name->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    name->setPosition(textX, mid + cellUnits(35));
    cell->addChild(name, 2);

    Label* dps = createLabel(contributionText(hero), cellUnits(20));
    dps->setName("lblDPS");
    dps->setTextColor(Color4B::BLACK);
    dps->setDimensions(bgSize);
    dps->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    dps->setPosition(textX, mid - cellUnits(5));
    cell->addChild(dps, 2);

    ScrollableButton* button = createScrollableButton(levelUpImage());
    button->setSameImage(false);
    button->setName("btnLevelUp");
    // The button's sprite already carries the UI scale; the node adds what is
    // left so the button shows at the cell scale like the rest of the row
    // (scaling the node by the cell scale as well drew it 1.6 times too big on
    // a 1080-wide screen).
    button->setScale(ctx.frame.design(cellScale));
    const Size buttonSize = ctx.frame.design(cellUnits(button->getContentSize()));
    const Vec2 buttonPos(right - cellUnits(30) - buttonSize.width / 2, mid);
    button->setPosition(buttonPos);
    fitNameBeforeButton(name, left + cellUnits(140), buttonPos.x - buttonSize.width / 2 - cellUnits(8), cellUnits(16));
    button->setTag(d);
    button->setCallback([this](Ref* sender) { levelUpCallBack(sender); });
    cell->addChild(button, 3);

    // The caption rides on the button (scaled with it), so the button reads as what it buys.
    const Size buttonBox = button->getContentSize();
    Label* caption = createLabel(getSelectedAmountString(), px(25));
    caption->setName("lblLevelUp");
    caption->setTextColor(Color4B::BLACK);
    caption->setDimensions(buttonBox);
    caption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption->setPosition(buttonBox.width / 2, buttonBox.height / 2 + px(25));
    button->addChild(caption, 4);

    Node* price = loadResourceNodeForScore(resource::kCoins, abbreviation(cachedUpdatePrice(d)));
    price->setName("nodeScore");
    price->setPosition(buttonPos);
    if (auto* amountText = price->getChildByName<Label*>("lblAmountResource")) {
        amountText->setTextColor(Color4B::WHITE);
        outlineForReading(amountText);
    }
    cell->addChild(price, 4);

    Label* lvl = createLabel("Lvl: ", cellUnits(20));
    lvl->setName("lblLvl");
    lvl->setTextColor(Color4B::BLACK);
    lvl->setDimensions(bgSize);
    lvl->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    // Under the contribution, in the text column: with the button art at the
    // cell scale, 180 x cs right of the button's centre would put the level
    // number under the button itself.
    lvl->setPosition(textX, mid - cellUnits(30));
    cell->addChild(lvl, 2);

    Label* level = createLabel(std::to_string(hero->myHero->myHeroLevel), cellUnits(28));
    level->setName("lblLevel");
    level->setTextColor(Color4B::BLUE);
    level->setDimensions(bgSize);
    level->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    level->setPosition(lvl->getPositionX() + cellUnits(40), lvl->getPositionY() + cellUnits(2.5f));
    cell->addChild(level, 2);

    const bool affordable =
        !CC::isSmaller(Resources::sharedManager()->amountOfResource(resource::kCoins), cachedUpdatePrice(d));
    refreshRowButton(cell, affordable);

    if (d == 0 && currentGoal() == 2) {
        SpineObject* hand = SpineObject::create(ctx, AssetPaths::Goal + "tap", 0.2f);
        if (hand) {
            hand->setName("animTutorial");
            hand->setScale(0.75f);
            hand->setPosition(buttonPos.x + cellUnits(70), buttonPos.y - cellUnits(60));
            hand->startAnimation("tutorial", true);
            cell->addChild(hand, 10);
            // The hand reaches down and right from its fingertip: at the
            // right end of the row it ran past the screen's edge, so it comes
            // in as far as it must (the row spans the panel, the screen's width).
            if (engine::SkeletonAnimation* skeleton = hand->getSkeleton()) {
                skeleton->update(0);
                const Rect box = skeleton->getNodeToParentTransform()
                                     .then(hand->getNodeToParentTransform())
                                     .applyToRect(skeleton->getPoseBounds());
                const float over = box.getMaxX() - (panelSize.width - cellUnits(4));
                if (over > 0) hand->setPositionX(hand->getPositionX() - over);
            }
        }
    }
    return cell;
}

void HeroList::fitNameBeforeButton(Label* name, float textLeft, float textRightLimit, float smallest) {
    // A long name gets a smaller size rather than running under the level-up
    // button. Text is set at whole pixel sizes, so step down until it fits.
    const float room = textRightLimit - textLeft;
    float size = name->getFontSize();
    float wide = createLabel(name->getString(), size)->getContentSize().width;
    if (room <= 0 || wide <= room) return;
    while (wide > room && size > smallest) {
        size = std::max(smallest, std::min(size - 1, size * room / wide));
        wide = createLabel(name->getString(), size)->getContentSize().width;
    }
    name->setFontSize(size);
}

void HeroList::refreshRowButton(TableViewCell* cell, bool affordable) {
    auto* button = cell->getChildByName<ScrollableButton*>("btnLevelUp");
    if (!button) return;
    const std::string& normal = affordable ? levelUpImage() : levelUpSelectedImage();
    const std::string& pressed = levelUpSelectedImage();
    if (button->getNormalPath() != normal) button->setImage(normal, 0);
    if (button->getPressedPath() != pressed) button->setImage(pressed, 1);
}

void HeroList::setLabelText(Node* parent, const std::string& name, const std::string& text) {
    if (!parent) return;
    auto* label = parent->getChildByName<Label*>(name);
    if (label && label->getString() != text) label->setString(text);
}

void HeroList::setRowPrice(TableViewCell* cell, const std::string& text) {
    updateResourceNodeForScore(cell->getChildByName("nodeScore"), text);
}

// --- prices

BigNumber HeroList::priceForLevels(const HeroData* hero, int levels) {
    BigNumber total = CC::getNewVector("0", "0");
    if (!hero || !hero->hero || !hero->myHero) return total;
    // The same sum is asked for again and again (every row at every step of
    // the selector, each time the list opens), and far-up levels are costly
    // to price: sums are kept by what they depend on, the hero's base price,
    // its level, the number of levels and the artifacts' price discount.
    struct Key {
        std::string basePrice;
        int level;
        int levels;
        BigNumber discount;
        bool operator<(const Key& o) const {
            return std::tie(level, levels, basePrice, discount) < std::tie(o.level, o.levels, o.basePrice, o.discount);
        }
    };
    static std::map<Key, BigNumber> known;
    Key key{hero->hero->heroPrice, hero->myHero->myHeroLevel, levels,
            ArtifactData::getTotalPercentage(artifactEffect::kHeroCost)};
    if (auto it = known.find(key); it != known.end()) return it->second;
    total = sumOfLevelPrices(hero, levels, key.discount);
    if (known.size() >= 4096) known.clear();
    known.emplace(std::move(key), total);
    return total;
}

BigNumber HeroList::sumOfLevelPrices(const HeroData* hero, int levels, const BigNumber& discount) {
    BigNumber total = CC::getNewVector("0", "0");
    // Each level's discounted price is rounded on its own, as a single purchase pays it.
    for (int i = 0; i < levels; ++i) total = CC::addition(total, hero->getBuyPriceForLevel(i + 1, discount));
    return total;
}

BigNumber HeroList::getUpdatePrice(HeroData* hero) { return priceForLevels(hero, amount); }

const BigNumber& HeroList::cachedUpdatePrice(int dataIndex) {
    PriceCache& cache = priceCache[size_t(dataIndex)];
    const HeroData* hero = heroRows[size_t(dataIndex)];
    if (cache.level != hero->myHero->myHeroLevel || cache.amount != amount || cache.artifacts != shownArtifacts) {
        cache.level = hero->myHero->myHeroLevel;
        cache.amount = amount;
        cache.artifacts = shownArtifacts;
        cache.price = priceForLevels(hero, amount);
    }
    return cache.price;
}

// --- refresh

void HeroList::reloadRows() {
    // New rows join below the first hero: the list keeps its distance from the
    // top rather than jumping to its far end.
    const float fromTop = table->getContentOffset().y - table->minContainerOffset().y;
    table->reloadData();
    table->setContentOffset(Vec2(0, table->minContainerOffset().y + fromTop));
    dirty = true;
}

int HeroList::rowCountTarget() const { return std::min<int>(ctx.data->unlockedHeroCount, int(heroRows.size())); }

void HeroList::updateData() {
    const BigNumber coins = Resources::sharedManager()->amountOfResource(resource::kCoins);
    const long long artifacts = artifactSignature();
    // Every 0.2 s, and the game may run many times faster than real time:
    // when neither the coins nor a level, the amount or the artifacts
    // changed, nothing on the list can have.
    if (!dirty && coins == shownCoins && seenGeneration == s_purchaseGeneration && artifacts == shownArtifacts) return;
    if (artifacts != shownArtifacts) {
        shownArtifacts = artifacts;
        for (int d = 0; d < visibleRows; ++d)
            if (TableViewCell* cell = cellForDataIndex(d)) setRowPrice(cell, abbreviation(cachedUpdatePrice(d)));
    }
    dirty = false;
    shownCoins = coins;
    seenGeneration = s_purchaseGeneration;

    // Rows are revealed up to the first hero whose next levels are out of reach.
    // While the first hidden row is out of reach no row comes, whatever the
    // rows above it cost: those sums are then worked out only for the rows on
    // screen, not for every row of a long list at each step of the selector.
    int affordable = 0;
    const int hidden = std::max(ctx.data->unlockedHeroCount, 0);
    if (hidden < int(heroRows.size()) && !CC::isSmaller(coins, cachedUpdatePrice(hidden)))
        while (affordable < int(heroRows.size()) && !CC::isSmaller(coins, cachedUpdatePrice(affordable))) ++affordable;
    const int reach = std::max(affordable, 1);
    if (ctx.data->unlockedHeroCount < reach) {
        ctx.data->unlockedHeroCount = reach;
        UserDefault::getInstance()->setIntegerForKey(SettingsKeys::TotalHeroList, reach);
        visibleRows = rowCountTarget();
        reloadRows();
    } else if (visibleRows != rowCountTarget()) {
        visibleRows = rowCountTarget();
        reloadRows();
    }

    for (int d = 0; d < visibleRows; ++d) {
        TableViewCell* cell = cellForDataIndex(d);
        if (!cell) continue;
        refreshRowButton(cell, d < affordable || !CC::isSmaller(coins, cachedUpdatePrice(d)));
    }
    updateScoreBar();
}

void HeroList::updateScoreBar() {
    if (!coinsLabel) return;
    const std::string text = abbreviation(Resources::sharedManager()->amountOfResource(resource::kCoins));
    if (coinsLabel->getString() == text) return;
    coinsLabel->setString(text);
    setScorePosition();
}

void HeroList::setScorePosition() {
    if (!scoreBar || !coinIcon || !coinsLabel) return;
    const Size plate = scoreBar->getContentSize();
    const float iconWidth = coinIcon->getContentSize().width * coinIcon->getScaleX();
    const float gap = 5;
    const float labelWidth = coinsLabel->getContentSize().width;
    const float start = (plate.width - (iconWidth + gap + labelWidth)) / 2;
    coinIcon->setPosition(start + iconWidth / 2, plate.height / 2);
    coinsLabel->setPosition(start + iconWidth + gap, plate.height / 2);
}

void HeroList::updateCellData(int index) {
    TableViewCell* cell = cellForDataIndex(index);
    if (!cell || index < 0 || index >= int(heroRows.size())) return;
    const HeroData* hero = heroRows[size_t(index)];
    setLabelText(cell, "lblLevel", std::to_string(hero->myHero->myHeroLevel));
    setLabelText(cell->getChildByName("btnLevelUp"), "lblLevelUp", getSelectedAmountString());
    setLabelText(cell, "lblDPS", contributionText(hero));
    setRowPrice(cell, abbreviation(cachedUpdatePrice(index)));
}

// --- purchases

bool HeroList::buyHeroLevels(int heroIndex, int levels) {
    GameData* app = GameData::current();
    if (!app || levels <= 0 || heroIndex < 0 || heroIndex >= int(app->heroList.size())) return false;
    HeroData* hero = app->heroList[size_t(heroIndex)];
    if (!hero || !hero->myHero) return false;
    // No purchase past the top level a hero can hold.
    if (levels > stored::kMaxLevel - hero->myHero->myHeroLevel) return false;
    Resources* wallet = Resources::sharedManager();
    const BigNumber price = priceForLevels(hero, levels);
    if (!wallet->checkResourceAvailable(resource::kCoins, price, false)) return false;

    // The coins, the hero row and the damage base land together.
    SaveTransaction purchase;
    DBMyHero& row = *hero->myHero;
    if (row.myHeroLevel == 0) {
        // A hero's first level unlocks the skills it brings.
        for (SkillData* skill : app->skillList) {
            if (!skill || !skill->skillInfo || !skill->mySkill) continue;
            if (skill->skillInfo->unlockHeroId != row.heroId || skill->mySkill->isEnable == 1) continue;
            skill->mySkill->isEnable = 1;
            skill->mySkill->updateDatabase();
        }
    }
    wallet->subResource(resource::kCoins, price);
    AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "buy.mp3");

    const int newLevel = row.myHeroLevel + levels;
    const BigNumber contribution = hero->getDPSForSelectedLevel(newLevel);
    row.myHeroLevel = newLevel;
    row.myHeroDps = contribution.empty() ? "0" : contribution[0];
    row.myHeroDpsExp = contribution.size() > 1 ? contribution[1] : "0";
    row.updateDatabase();

    AchievementData::checkGoalCompletion(AchievementData::kHeroLevel, std::to_string(row.heroId),
                                         std::to_string(newLevel));

    const BigNumber increase = levels == newLevel
                                   ? contribution
                                   : CC::subtraction(contribution, hero->getDPSForSelectedLevel(newLevel - levels));
    const bool tapping = hero->hero && hero->hero->isTappingHero();
    wallet->addResource(tapping ? resource::kTapDamage : resource::kDps, increase);
    if (!purchase.commit()) return false;
    ++s_purchaseGeneration;
    return true;
}

void HeroList::levelUpCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (node) levelUpdate(node->getTag());
}

void HeroList::levelUpdate(int index) {
    if (index < 0 || index >= int(heroRows.size())) return;
    const int goal = currentGoal();
    // The tutorial asks for the tap-damage hero's level-up, and nothing else.
    const bool tutorialStep = goal == goal::kHeroTapDamage && index == 0;
    if (goal != -1 && !tutorialStep) return;
    touchState = 1;

    // The hero's position in the game's list: the panel keeps its own copy.
    GameData* app = ctx.data;
    HeroData* hero = heroRows[size_t(index)];
    const auto it = std::find(app->heroList.begin(), app->heroList.end(), hero);
    if (it == app->heroList.end()) return;
    // The tutorial's last step is part of the purchase: a kill between the
    // two would keep the level and ask for it again with the tabs shut.
    SaveTransaction purchase;
    const bool bought = buyHeroLevels(int(it - app->heroList.begin()), amount);
    if (bought && tutorialStep)
        if (ctx.nav) ctx.nav->goalProgress.emit(goal::kHeroTapDamage, 1);
    if (!bought) {
        // The goal is a level bought, not a press: without the coins it stays,
        // and the player, sent to this very button, is told why nothing came.
        if (tutorialStep)
            Resources::sharedManager()->checkResourceAvailable(resource::kCoins, getUpdatePrice(hero), true);
        return;
    }
    if (!purchase.commit()) return;

    updateCellData(index);
    touchState = 2;
    updateScoreBar();
    if (tutorialStep && ctx.nav) ctx.nav->closeMarket.emit();
}

void HeroList::amountCallBack(Ref*) {
    if (currentGoal() != -1) return;
    updateAmount();
}

void HeroList::setAmount(int levels) {
    if (std::find(std::begin(kAmounts), std::end(kAmounts), levels) == std::end(kAmounts)) return;
    while (amount != levels) updateAmount();
}

void HeroList::updateAmount() {
    const auto it = std::find(std::begin(kAmounts), std::end(kAmounts), amount);
    amount = (it == std::end(kAmounts) || it + 1 == std::end(kAmounts)) ? kAmounts[0] : *(it + 1);
    dirty = true;
    if (amountLabel) amountLabel->setString("x" + std::to_string(amount));
    for (int d = 0; d < visibleRows; ++d) {
        TableViewCell* cell = cellForDataIndex(d);
        if (!cell) continue;
        setRowPrice(cell, abbreviation(cachedUpdatePrice(d)));
        // The caption names the amount the button buys.
        setLabelText(cell->getChildByName("btnLevelUp"), "lblLevelUp", getSelectedAmountString());
    }
    updateData();
}

// --- row touch

void HeroList::tableCellTouched(TableView*, TableViewCell* cell) {
    // A press on the row's level-up button set the state before this report.
    if (touchState == 0 && cell) loadHeroUpgradeList(dataIndexForRow(cell->getIdx()));
    touchState = 0;
}

void HeroList::loadHeroUpgradeList(int index) {
    if (currentGoal() != -1) return;
    if (index < 0 || index >= int(heroRows.size())) return;
    const int heroId = heroRows[size_t(index)]->myHero->heroId;
    const std::vector<HeroData*>& list = ctx.data->heroList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->myHero && list[i]->myHero->heroId == heroId) {
            ctx.data->selectedHeroIndex = int(i);
            if (ctx.nav) ctx.nav->openPanel.emit(PanelId::kHeroUpgrade);
            return;
        }
    }
}

void HeroList::removeFromParentAndCleanup(bool cleanup) {
    showGoalPointer(true);
    Node::removeFromParentAndCleanup(cleanup);
}

int HeroList::currentGoal() const {
    int current = -1;
    if (ctx.nav) ctx.nav->currentGoal.emit(current);
    return current;
}

void HeroList::showGoalPointer(bool show) {
    // During goal 2 the list's first row carries the hand; the tutorial's own
    // comes back when the list goes without the goal done.
    if (currentGoal() != goal::kHeroTapDamage || !ctx.nav) return;
    ctx.nav->goalHandShown.emit(show);
    // Its message too: over the list it covered the header and the first row.
    ctx.nav->goalMessageShown.emit(show);
}
