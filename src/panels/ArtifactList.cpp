#include "panels/ArtifactList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/ZoneHud.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBArtifact.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/ArtifactBuyPanel.h"
#include "panels/ArtifactUpdatePanel.h"
#include "panels/ClickerMarket.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillButton.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

ArtifactList* s_list = nullptr;

std::string abbreviation(const BigNumber& value) { return CC::getAbbreviationForValue(value); }

nlohmann::json valueJson(const BigNumber& value) {
    nlohmann::json array = nlohmann::json::array();
    for (const std::string& element : value) array.push_back(element);
    return array;
}

bool isMax(const BigNumber& price) { return !price.empty() && price[0] == "-1"; }

std::vector<ArtifactData*>& owned() {
    static std::vector<ArtifactData*> none;
    GameApp* app = GameApp::sharedApplication();
    return app ? app->artifactList : none;
}

// Cooldowns and running times of the skills follow the artifacts. Buttons
// that can recompute their times do so in place; otherwise the skill bar is
// built again from the saved skills.
template <class Button>
void refreshSkillButtons() {
    if constexpr (requires { Button::refreshAllTimes(); }) {
        Button::refreshAllTimes();
    } else {
        GameApp* app = GameApp::sharedApplication();
        if (app)
            if (ClickerMarket* market = ClickerMarket::sharedManager()) market->loadActiveSkillList();
    }
}

void playEffect(const char* name) { AudioEngine::getInstance()->playEffect(AssetPaths::Sound + name); }

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json ArtifactList::dumpSection() {
    nlohmann::json list = nlohmann::json::array();
    for (const ArtifactData* a : owned())
        if (a && a->myArtifact)
            list.push_back({{"artifact_id", a->myArtifact->artifactId}, {"level", a->myArtifact->myArtifactLevel}});
    return nlohmann::json{{"slots", ArtifactData::getArtifactSlotNumber()},
                          {"owned", list},
                          {"next_price", valueJson(ArtifactData::getArtifactPrice())}};
}

// ---------------------------------------------------------------- rules

std::string ArtifactList::artifactIcon(int artifactId, int level) {
    const int stage = level >= 20 ? 5 : std::max(level, 0) / 5 + 1;
    return AssetPaths::Artifact + "artifact-" + std::to_string(artifactId) + "-" + std::to_string(stage) + ".png";
}

int ArtifactList::shownSlots() {
    return std::max(ArtifactData::getArtifactSlotNumber(), static_cast<int>(owned().size()));
}

bool ArtifactList::canBuyArtifact(bool showAlert) {
    if (static_cast<int>(owned().size()) >= ArtifactData::getArtifactSlotNumber()) return false;
    if (DBArtifact::getAllArtifactInfo().empty()) return false;
    return Resources::sharedManager()->checkResourceAvailable(resource::kPrestige, ArtifactData::getArtifactPrice(),
                                                              showAlert);
}

int ArtifactList::buyRandomArtifact() {
    if (!canBuyArtifact(false)) return 0;
    const std::vector<DBArtifact*>& catalogue = DBArtifact::getAllArtifactInfo();
    Resources* wallet = Resources::sharedManager();
    const BigNumber price = ArtifactData::getArtifactPrice();
    const uint32_t draw = engine::Random::getInstance()->next();
    const int artifactId = catalogue[draw % uint32_t(catalogue.size())]->artifactId;
    SaveTransaction change;
    wallet->subResource(resource::kPrestige, price);
    ArtifactData* added = ArtifactData::createArtifactInDatabase(artifactId);
    AchievementData::checkGoalCompletion(achievementKind::kArtifactsBought, "0", "1");
    // A row that was not written gives the change up: memory follows the disk again.
    if (!added || added->myArtifact->myArtifactId == 0) return 0;
    if (!change.commit()) return 0;
    refreshBonuses();
    return artifactId;
}

bool ArtifactList::buySlot() {
    // No bucks for a slot that could not be added.
    if (ArtifactData::getArtifactSlotNumber() >= ArtifactData::kMaxSlots) return false;
    Resources* wallet = Resources::sharedManager();
    const BigNumber price = ArtifactData::getSlotBuyPrice();
    if (!wallet->checkResourceAvailable(resource::kBucks, price, true)) return false;
    SaveTransaction change;
    ArtifactData::updateArtifactSlotNumber(change);
    wallet->subResource(resource::kBucks, price);
    return change.commit();
}

bool ArtifactList::upgradeArtifact(int index) {
    std::vector<ArtifactData*>& list = owned();
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    ArtifactData* artifact = list[size_t(index)];
    const BigNumber price = artifact->getUpdatePrice();
    if (isMax(price)) return false;
    Resources* wallet = Resources::sharedManager();
    if (!wallet->checkResourceAvailable(resource::kPrestige, price, true)) return false;
    SaveTransaction change;
    wallet->subResource(resource::kPrestige, price);
    artifact->updateLevel();
    if (!change.commit()) return false;
    refreshBonuses();
    return true;
}

Signal<>& ArtifactList::artifactsChanged() {
    static Signal<> signal;
    return signal;
}

void ArtifactList::refreshBonuses() {
    Resources* wallet = Resources::sharedManager();
    wallet->setTapDamageValue();
    wallet->setDpsValue(true);
    refreshSkillButtons<SkillButton>();
    artifactsChanged().emit();
}

// ---------------------------------------------------------------- panel

ArtifactList* ArtifactList::create() {
    auto* panel = new ArtifactList();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

ArtifactList* ArtifactList::getInstance() { return s_list; }

ArtifactList::~ArtifactList() {
    if (s_list == this) s_list = nullptr;
}

bool ArtifactList::init() {
    if (!StorePanel::init()) return false;
    colorBackground->setOpacity(0);
    screenScale = application->scale;
    const float s = screenScale;

    background = Sprite::create(AssetPaths::ArtifactList + "bg-artifact-list.png");
    const Size img = background->getContentSize();
    // The panel's own height: shorter than 1015 x scale on a short screen.
    if (img.width > 0 && img.height > 0)
        background->setScale(panelSize.width / img.width, panelSize.height / img.height);
    background->setPosition(Vec2::ZERO);
    addChild(background);

    loadTopBar(AssetPaths::ArtifactList + "bg-header-artifact.png");
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    topBar->setPosition(0, panelSize.height / 2 - 2 * s - barHeight / 2);

    loadBuyArtifact();
    loadTableView();
    loadScoreBar();
    s_list = this;
    return true;
}

// The buy button stands just above the market's tab bar, which covers the
// lowest 175 units of the panel; the grid fills the room above it.
void ArtifactList::loadBuyArtifact() {
    const float s = screenScale;
    MenuItemSprite* buy = createButton(AssetPaths::ArtifactList + "btn-artifact-buy.png");
    buy->setName("btnBuyArtifact");
    buy->setScale(s);
    buy->setCallback([this](Ref* sender) { buyArtifactCallBack(sender); });
    const Size box = buy->getContentSize();
    buy->setPosition(0, -panelSize.height / 2 + 185 * s + box.height * s / 2);
    Label* caption = createLabelWithBold("BUY", 26);
    caption->setName("lbl");
    caption->setTextColor(Color4B::WHITE);
    caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    caption->setPosition(22, box.height / 2);
    buy->addChild(caption, 1);
    Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kPrestige) + ".png");
    icon->setName("btnScoreBarBack");
    icon->setScale(0.6f);
    icon->setPosition(110, box.height / 2);
    buy->addChild(icon, 1);
    buyPriceLabel = createLabel(abbreviation(ArtifactData::getArtifactPrice()), 26);
    buyPriceLabel->setName("lblAmountResource");
    buyPriceLabel->setTextColor(Color4B::WHITE);
    buyPriceLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    buyPriceLabel->setPosition(130, box.height / 2);
    buy->addChild(buyPriceLabel, 1);
    Menu* menu = Menu::create(buy, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 16);
}

void ArtifactList::updateBuyArtifact() {
    if (buyPriceLabel) buyPriceLabel->setString(abbreviation(ArtifactData::getArtifactPrice()));
}

void ArtifactList::loadTableView() {
    const float s = screenScale;
    const float top = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2 - 70 * s;
    const float bottom = -panelSize.height / 2 + 185 * s + 80 * s + 10 * s;
    const float height = std::min(560 * s, top - bottom);
    table = TableView::create(this, Size(panelSize.width, height));
    table->setName("artifactTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(-panelSize.width / 2, top - height);
    addChild(table, 15);
    table->reloadData();
}

// The slot grid is one table row a line of kSlotsPerRow slots (the slot for
// bucks after the last), then an empty row: only the lines in view are
// built, so a save with many slots opens the tab as fast as one with few.
int ArtifactList::slotRows() { return shownSlots() / kSlotsPerRow + 1; }

long ArtifactList::numberOfCellsInTableView(TableView*) { return slotRows() + 1; }

// A grid row is as tall as a slot (160 units), so the rows never overlap.
Size ArtifactList::tableCellSizeForIndex(TableView*, long idx) {
    if (idx < slotRows()) return Size(panelSize.width, 160 * screenScale);
    return Size(panelSize.width, 150 * screenScale);
}

Size ArtifactList::cellSizeForTable(TableView*) { return Size(panelSize.width, 165 * screenScale); }

TableViewCell* ArtifactList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    if (idx >= slotRows()) return cell;
    const int row = static_cast<int>(idx);
    cell->setName("slotRow" + std::to_string(row));
    const float s = screenScale;
    const Size size = tableCellSizeForIndex(tableView, idx);
    cell->setContentSize(size);
    const float slotW = 120 * s, slotH = 160 * s;
    const float left = size.width / 2 - kSlotsPerRow * slotW / 2;
    auto place = [&](int i) { return Vec2(left + (i % kSlotsPerRow + 0.5f) * slotW, size.height - 0.5f * slotH); };

    std::vector<ArtifactData*>& list = owned();
    const int slots = shownSlots();
    const int firstSlot = row * kSlotsPerRow;
    for (int i = firstSlot; i < std::min(slots, firstSlot + kSlotsPerRow); ++i) {
        const bool filled = i < static_cast<int>(list.size());
        ScrollableButton* button = createScrollableButton(
            AssetPaths::ArtifactList + (filled ? "btn-artifact-slot.png" : "btn-artifact-empty-slot.png"));
        button->setName("btnUpdateSlot" + std::to_string(i));
        button->setTag(i);
        const Size box = button->getContentSize();
        const float fit = box.width > 0 ? std::min(120 / box.width, 160 / box.height) : 1.0f;
        button->setScale(s * fit);
        button->setPosition(place(i));
        button->setCallback([this](Ref* sender) { updateArtifactCallBack(sender); });
        cell->addChild(button, 1);
        if (!filled) continue;

        ArtifactData* artifact = list[size_t(i)];
        Sprite* icon =
            Sprite::create(artifactIcon(artifact->myArtifact->artifactId, artifact->myArtifact->myArtifactLevel));
        icon->setName("imgArtifactIcon");
        icon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        icon->setScale(0.7f);
        icon->setPosition(box.width / 2, 50);
        button->addChild(icon, 1);

        Sprite* priceIcon =
            Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kPrestige) + ".png");
        priceIcon->setName("btnScoreBarBack");
        priceIcon->setScale(0.6f);
        priceIcon->setPosition(box.width / 2 - 30, 28);
        button->addChild(priceIcon, 2);
        Label* price = createLabel("", 24);
        price->setName("lblAmountResource");
        price->setTextColor(Color4B::WHITE);
        price->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        price->setPosition(box.width / 2 - 12, 28);
        button->addChild(price, 2);
        Label* level = createLabel("", 24);
        level->setName("lblArtifactLevel");
        level->setTextColor(Color4B::WHITE);
        level->setPosition(box.width / 2, box.height - 20);
        button->addChild(level, 2);
        Label* max = createLabel("MAX", 24);
        max->setName("lblComplete");
        max->setTextColor(Color4B::YELLOW);
        max->setPosition(box.width / 2, 15 + 12);
        button->addChild(max, 2);
        // The icon of the slot always shows the artifact's level.
        updateBtnUpdateSlot(button, artifact);

        if (freshPurchase && i == static_cast<int>(list.size()) - 1) {
            freshPurchase = false;
            icon->setScale(1.2f);
            icon->runAction(Sequence::create(ScaleTo::create(0.3f, 0.3f), ScaleTo::create(0.3f, 0.9f),
                                             ScaleTo::create(0.3f, 0.5f), ScaleTo::create(0.3f, 0.3f),
                                             ScaleTo::create(0.3f, 0.7f), nullptr));
        }
    }

    if (slots / kSlotsPerRow != row) return cell;
    ScrollableButton* buySlot = createScrollableButton(AssetPaths::ArtifactList + "btn-artifact-buy-slot.png");
    buySlot->setName("btnBuySlot");
    const Size box = buySlot->getContentSize();
    const float fit = box.width > 0 ? std::min(120 / box.width, 160 / box.height) : 1.0f;
    buySlot->setScale(s * fit);
    buySlot->setPosition(place(slots) + Vec2(0, 12 * s));
    buySlot->setCallback([this](Ref* sender) { buySlotCallBack(sender); });
    cell->addChild(buySlot, 1);
    Node* price = loadResourceNodeForBuySlot(resource::kBucks, abbreviation(ArtifactData::getSlotBuyPrice()));
    price->setPosition(place(slots) - Vec2(0, 55 * s));
    cell->addChild(price, 2);
    return cell;
}

void ArtifactList::updateBtnUpdateSlot(ScrollableButton* button, ArtifactData* artifact) {
    if (!button || !artifact || !artifact->myArtifact) return;
    const int level = artifact->myArtifact->myArtifactLevel;
    auto* icon = dynamic_cast<Sprite*>(button->getChildByName("imgArtifactIcon"));
    if (icon && level % 5 == 0) icon->setTexture(artifactIcon(artifact->myArtifact->artifactId, level));
    Node* priceIcon = button->getChildByName("btnScoreBarBack");
    auto* price = dynamic_cast<Label*>(button->getChildByName("lblAmountResource"));
    auto* levelLabel = dynamic_cast<Label*>(button->getChildByName("lblArtifactLevel"));
    Node* max = button->getChildByName("lblComplete");
    const BigNumber next = artifact->getUpdatePrice();
    const bool top = isMax(next);
    if (priceIcon) priceIcon->setVisible(!top);
    if (price) {
        price->setVisible(!top);
        if (!top) price->setString(abbreviation(next));
    }
    if (levelLabel) {
        levelLabel->setVisible(!top);
        levelLabel->setString(std::to_string(level));
    }
    if (max) max->setVisible(top);
}

Node* ArtifactList::loadResourceNodeForBuySlot(int resourceId, const std::string& text) {
    Node* node = Node::create();
    node->setName("nodeSlotPrice");
    const float s = screenScale;
    Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resourceId) + ".png");
    icon->setScale(0.5f * s);
    node->addChild(icon);
    Label* amount = createLabel(text, 24 * s);
    amount->setName("lblAmountResource");
    amount->setTextColor(Color4B::WHITE);
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    const float iconWidth = icon->getContentSize().width * 0.5f * s;
    const float total = iconWidth + 5 * s + amount->getContentSize().width;
    icon->setPosition(-total / 2 + iconWidth / 2, 0);
    amount->setPosition(-total / 2 + iconWidth + 5 * s, 0);
    node->addChild(amount);
    return node;
}

Sprite* ArtifactList::makePlate(int resourceId, Label*& label, const std::string& name) {
    Sprite* plate = Sprite::create(AssetPaths::ClickerStore + "bg-resource-cell.png");
    plate->setName(name);
    plate->setScale(screenScale);
    addChild(plate, 16);
    Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resourceId) + ".png");
    icon->setScale(0.5f);
    icon->setPosition(30, plate->getContentSize().height / 2);
    plate->addChild(icon, 1);
    (resourceId == resource::kBucks ? bucksIcon : pointsIcon) = icon;
    label = createLabel("", 24);
    label->setTextColor(Color4B::YELLOW);
    label->setDimensions(150, 40);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setPosition(55, plate->getContentSize().height / 2);
    plate->addChild(label, 1);
    return plate;
}

void ArtifactList::loadScoreBar() {
    bucksPlate = makePlate(resource::kBucks, bucksLabel, "bucksPlate");
    bucksLabel->setName("lblBucks");
    pointsPlate = makePlate(resource::kPrestige, pointsLabel, "prestigePlate");
    pointsLabel->setName("lblPrestigePoints");
    setScorePosition();
    updateScoreBar();
}

void ArtifactList::setScorePosition() {
    if (!bucksPlate || !pointsPlate) return;
    const float s = screenScale;
    const float barBottom = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2;
    const float plateW = bucksPlate->getContentSize().width * s;
    const float plateH = bucksPlate->getContentSize().height * s;
    const float y = barBottom - 8 * s - plateH / 2;
    bucksPlate->setPosition(-plateW / 2 - 10 * s, y);
    pointsPlate->setPosition(plateW / 2 + 10 * s, y);
}

void ArtifactList::updateScoreBar() {
    Resources* wallet = Resources::sharedManager();
    if (bucksLabel) bucksLabel->setString(abbreviation(wallet->amountOfResource(resource::kBucks)));
    if (pointsLabel) pointsLabel->setString(abbreviation(wallet->amountOfResource(resource::kPrestige)));
}

// ---------------------------------------------------------------- actions

void ArtifactList::buyArtifactCallBack(Ref*) {
    if (static_cast<int>(owned().size()) >= ArtifactData::getArtifactSlotNumber()) {
        AlertView* alert =
            AlertView::create("Can't Buy???", "You need to buy another slot to buy this artifact.", this);
        if (!alert) return;
        alert->addButtonWithTitle("OK");
        alert->setTag(1);
        alert->show();
        return;
    }
    if (!canBuyArtifact(true)) return;
    ArtifactBuyPanel* panel = ArtifactBuyPanel::create(this);
    if (!panel) return;
    if (ZoneHud::hasInstance()) {
        ZoneHud::sharedManager()->addChild(panel, 1);
    } else if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->addChild(panel, 100);
    }
}

void ArtifactList::buyArtifactFinal() {
    if (buyRandomArtifact() == 0) return;
    playEffect("craft.mp3");
    updateOthersData();
    updateBuyArtifact();
    updateScoreBar();
    freshPurchase = true;
    if (table) table->reloadData();
    // The new artifact's icon pops only when its row is in view now.
    freshPurchase = false;
}

void ArtifactList::updateOthersData() { refreshBonuses(); }

void ArtifactList::buySlotCallBack(Ref*) {
    if (!buySlot()) return;
    updateScoreBar();
    if (table) table->reloadData();
}

void ArtifactList::updateArtifactCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int index = node->getTag();
    if (index < 0 || index >= static_cast<int>(owned().size())) return;
    playEffect("click.mp3");
    ArtifactUpdatePanel* panel = ArtifactUpdatePanel::create(this, index);
    if (!panel) return;
    if (ZoneHud::hasInstance()) {
        ZoneHud::sharedManager()->addChild(panel, 1);
    } else if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->addChild(panel, 100);
    }
}

bool ArtifactList::updateArtifactFinal(int index) {
    if (!upgradeArtifact(index)) return false;
    updateScoreBar();
    playEffect("levelup.mp3");
    TableViewCell* grid = table ? table->cellAtIndex(index / kSlotsPerRow) : nullptr;
    auto* button =
        grid ? dynamic_cast<ScrollableButton*>(grid->getChildByName("btnUpdateSlot" + std::to_string(index))) : nullptr;
    if (button) updateBtnUpdateSlot(button, owned()[size_t(index)]);
    return true;
}
