/*
 * Draws the market's artifact tab and carries out its three purchases: an artifact, a slot and a
 * level. The static rules check the slots and the wallet, make the change inside a SaveTransaction
 * and report whether it landed; the panel's callbacks call them and redraw only after a success.
 * The display is built in a fixed order, since the grid, the bonus text and the resource plates
 * are placed from the top bar's position. Grid buttons carry the index of their artifact in the
 * player's list as tag and name, which is how a touch finds its artifact and an upgrade finds its
 * button. Redrawing reads the player's data again, so the widgets hold no state of their own
 * beyond the short freshPurchase flag.
 */
#include "panels/ArtifactList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBArtifact.h"
#include "data/DBArtifactSingle.h"
#include "data/GameData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/TextParse.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/ArtifactBuyPanel.h"
#include "panels/ArtifactIcon.h"
#include "panels/ArtifactUpdatePanel.h"
#include "panels/ScrollableButton.h"
#include "panels/SkillButton.h"
#include "ui/Widgets.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

// The panel that finished init last. It is a plain pointer that owns nothing and is null while no
// tab exists.
ArtifactList* s_list = nullptr;

std::string abbreviation(const BigNumber& value) { return CC::getAbbreviationForValue(value); }

// Writes the number element by element, so the dump keeps its full value where abbreviation()
// would shorten it for the screen.
nlohmann::json valueJson(const BigNumber& value) {
    nlohmann::json array = nlohmann::json::array();
    for (const std::string& element : value) array.push_back(element);
    return array;
}

// A price whose first element is "-1" is a marker for "no further level", not an amount. Test for
// it before a price reaches the wallet or a label.
bool isMax(const BigNumber& price) { return !price.empty() && price[0] == "-1"; }

// The live list of the current game, by reference. Without a game it is a shared empty list, so
// callers can take its size or loop over it without a null check; adding to that list would leak
// entries into later calls.
std::vector<ArtifactData*>& owned() {
    static std::vector<ArtifactData*> none;
    GameData* data = GameData::current();
    return data ? data->artifactList : none;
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

std::string ArtifactList::artifactIcon(int artifactId, int level) { return artifactIconPath(artifactId, level); }

int ArtifactList::shownSlots() {
    // With a stored count of 3 and 5 artifacts owned this gives 5. Buying still goes by the stored
    // count, so canBuyArtifact refuses in that state.
    return std::max(ArtifactData::getArtifactSlotNumber(), static_cast<int>(owned().size()));
}

// showAlert reaches the wallet check alone: a full set of slots or an empty catalogue is refused
// silently. The catalogue check also protects buyRandomArtifact, which takes a remainder by the
// catalogue's size.
bool ArtifactList::canBuyArtifact(bool showAlert) {
    if (static_cast<int>(owned().size()) >= ArtifactData::getArtifactSlotNumber()) return false;
    if (DBArtifact::getAllArtifactInfo().empty()) return false;
    return Resources::sharedManager()->checkResourceAvailable(resource::kPrestige, ArtifactData::getArtifactPrice(),
                                                              showAlert);
}

int ArtifactList::buyRandomArtifact() {
    // The rules are checked again although the BUY button has checked them, because the brewing
    // animation runs between the two and callers without a panel start here.
    if (!canBuyArtifact(false)) return 0;
    const std::vector<DBArtifact*>& catalogue = DBArtifact::getAllArtifactInfo();
    Resources* wallet = Resources::sharedManager();
    // Read before the new artifact is created, so the amount taken is the one that was just
    // checked.
    const BigNumber price = ArtifactData::getArtifactPrice();
    const uint32_t draw = engine::Random::getInstance()->next();
    // The remainder turns the draw into a catalogue index: a draw of 17 with 5 entries gives index
    // 2. Artifacts already owned are not filtered out.
    const int artifactId = catalogue[draw % uint32_t(catalogue.size())]->artifactId;
    // From here to commit() the points, the new row and the achievement belong together. Leaving
    // the function early without a commit drops all three.
    SaveTransaction change;
    wallet->subResource(resource::kPrestige, price);
    ArtifactData* added = ArtifactData::createArtifactInDatabase(artifactId);
    AchievementData::checkGoalCompletion(achievementKind::kArtifactsBought, "0", "1");
    // A row that was not written gives the change up: memory follows the disk again.
    if (!added || added->myArtifact->myArtifactId == 0) return 0;
    // The bonuses are refreshed after the commit, so nothing is recomputed or announced for a
    // purchase that did not reach the save.
    if (!change.commit()) return 0;
    refreshBonuses();
    return artifactId;
}

bool ArtifactList::buySlot() {
    // No bucks for a slot that could not be added.
    if (ArtifactData::getArtifactSlotNumber() >= ArtifactData::kMaxSlots) return false;
    Resources* wallet = Resources::sharedManager();
    // The price is read before the slot number goes up, so the player pays for the slot being
    // bought and not for the one after it.
    const BigNumber price = ArtifactData::getSlotBuyPrice();
    if (!wallet->checkResourceAvailable(resource::kBucks, price, true)) return false;
    SaveTransaction change;
    ArtifactData::updateArtifactSlotNumber(change);
    wallet->subResource(resource::kBucks, price);
    return change.commit();
}

bool ArtifactList::upgradeArtifact(int index) {
    std::vector<ArtifactData*>& list = owned();
    // The index is a position in the owned list, not an artifact id. An index out of range is
    // refused without an alert, which covers touches on empty slots and stale indices.
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    ArtifactData* artifact = list[size_t(index)];
    const BigNumber price = artifact->getUpdatePrice();
    // Must stay ahead of the wallet check: the price of a finished artifact is the "-1" marker and
    // would otherwise be compared as an amount.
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
    // Created on first use and shared by the whole program, so listeners can connect while no tab
    // is open and stay connected when a tab closes.
    static Signal<> signal;
    return signal;
}

void ArtifactList::refreshBonuses() {
    Resources* wallet = Resources::sharedManager();
    // Damage and skill times are recomputed first and the signal comes last, so a listener that
    // reads them sees the new values.
    wallet->setTapDamageValue();
    wallet->setDpsValue(true);
    // Cooldowns and running times of the skills follow the artifacts.
    SkillButton::refreshAllTimes();
    artifactsChanged().emit();
}

// ---------------------------------------------------------------- panel

ArtifactList* ArtifactList::create(const ui::ScreenContext& ctx) {
    auto* panel = new ArtifactList();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    // A panel whose init failed is freed by giving back the reference it was created with. A
    // successful one is autoreleased, so the caller has to add it to a parent or retain it.
    panel->release();
    return nullptr;
}

ArtifactList* ArtifactList::getInstance() { return s_list; }

ArtifactList::~ArtifactList() {
    // Cleared only if it still points here: when a new tab is opened before the old one is
    // destroyed, the old destructor must not wipe the new tab's entry.
    if (s_list == this) s_list = nullptr;
}

bool ArtifactList::init(const ui::ScreenContext& context) {
    if (!StorePanel::init(context)) return false;
    colorBackground->setOpacity(0);

    background = Sprite::create(AssetPaths::ArtifactList + "bg-artifact-list.png");
    const Size img = background->getContentSize();
    // The panel's own height: shorter than 1015 x scale on a short screen.
    if (img.width > 0 && img.height > 0)
        background->setScale(panelSize.width / img.width, panelSize.height / img.height);
    background->setPosition(Vec2::ZERO);
    addChild(background);

    loadTopBar(AssetPaths::ArtifactList + "bg-header-artifact.png");
    const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
    // Positions in the panel are measured from its centre, so +height / 2 is the top edge and
    // -height / 2 the bottom edge throughout.
    topBar->setPosition(0, panelSize.height / 2 - ctx.px(2) - barHeight / 2);

    // The top bar has to be placed by now, because loadTableView and loadScoreBar compute their
    // positions from it.
    loadBuyArtifact();
    loadTableView();
    loadScoreBar();
    s_list = this;
    return true;
}

// The buy button stands just above the market's tab bar, which covers the
// lowest 175 units of the panel; the grid fills the room above it.
void ArtifactList::loadBuyArtifact() {
    const float s = ctx.frame.scale;
    MenuItemSprite* buy = createButton(AssetPaths::ArtifactList + "btn-artifact-buy.png");
    buy->setName("btnBuyArtifact");
    buy->setScale(s);
    buy->setCallback([this](Ref* sender) { buyArtifactCallBack(sender); });
    const Size box = buy->getContentSize();
    // The button's bottom edge lies 185 units above the panel's bottom; half its height is added
    // because the position is that of its centre.
    buy->setPosition(0, -panelSize.height / 2 + ctx.px(185) + ctx.px(box.height) / 2);
    Label* caption = createLabelWithBold("BUY", 26);
    caption->setName("lbl");
    caption->setTextColor(Color4B::WHITE);
    caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    // The button itself is scaled, so its children are placed in the unscaled units of its art.
    // Wrapping these numbers in ctx.px would apply the scale twice.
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
    // The 70 units under the top bar are kept for the bucks and points plates, which
    // setScorePosition puts there.
    gridTop = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2 - ctx.px(70);
    // The floor is 275 units above the panel's bottom: 185 up to the BUY button, 80 allowed for
    // the button and 10 as a gap.
    gridFloor = -panelSize.height / 2 + ctx.px(185) + ctx.px(80) + ctx.px(10);
    const float height = gridHeight();
    table = TableView::create(this, Size(panelSize.width, height));
    table->setName("artifactTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    // The table is placed by its lower left corner, so its top edge stays at gridTop whatever its
    // height.
    table->setPosition(-panelSize.width / 2, gridTop - height);
    addChild(table, 15);
    table->reloadData();
    // Comes last, because loadBonuses returns at once while there is no table.
    loadBonuses();
}

// The grid takes the rows it has, up to all the room above BUY; below it the
// owned artifacts say what they give, so the tab's middle is not left empty.
float ArtifactList::gridHeight() const {
    const float room = std::min(ctx.px(560), gridTop - gridFloor);
    // 7 slots need 2 rows and take 320 units. 15 slots need 4 rows, which would be 640, so the
    // grid stops at 560 or less and scrolls. The lower bound of 0 covers a panel too short to
    // leave any room.
    return std::max(0.0f, std::min(room, slotRows() * ctx.px(160)));
}

void ArtifactList::loadBonuses() {
    if (!table) return;
    const float height = gridHeight();
    // The height changes when a purchase adds a row: going from 4 to 5 slots pushes the buy slot
    // onto a second line. The table is then moved as well as resized, to keep its top edge in
    // place, and reloaded for the new view.
    if (table->getViewSize().height != height) {
        table->setViewSize(Size(panelSize.width, height));
        table->setPosition(-panelSize.width / 2, gridTop - height);
        table->reloadData();
    }
    // The text is rebuilt from nothing on each call, so lines of the previous state cannot remain.
    // The new node is attached before the room is checked and stays empty if the grid leaves too
    // little.
    if (bonusNode) bonusNode->removeFromParentAndCleanup(true);
    bonusNode = Node::create();
    bonusNode->setName("nodeBonuses");
    addChild(bonusNode, 16);
    const float top = gridTop - height - ctx.px(15), floor = gridFloor;
    const float line = ctx.px(26);
    if (top - floor < ctx.px(40) + line) return;  // the grid fills the room

    Label* header = createLabelWithBold("BONUSES", ctx.px(24));
    header->setName("lblBonusesTitle");
    header->setTextColor(Color4B(255, 225, 120, 255));
    ui::outlineForReading(header, ctx.frame);
    header->setPosition(0, top - ctx.px(14));
    bonusNode->addChild(header);

    float y = top - ctx.px(50);
    // Writes one centred line at y and then moves y down by one line, so the order of the calls is
    // the order on the screen.
    auto add = [&](const std::string& text, const Color4B& colour, bool bold, const std::string& name) {
        Label* label = bold ? createLabelWithBold(text, ctx.px(20)) : createLabel(text, ctx.px(20));
        label->setName(name);
        label->setTextColor(colour);
        label->setPosition(0, y);
        bonusNode->addChild(label);
        y -= line;
    };
    const std::vector<ArtifactData*>& list = owned();
    if (list.empty()) {
        add("Buy an artifact: each one gives a lasting bonus", Color4B::WHITE, false, "lblBonusHint");
        return;
    }
    // An artifact's name and its bonuses at its level, while they fit; the
    // rest are a tap away in the artifact's window.
    for (size_t i = 0; i < list.size(); ++i) {
        const ArtifactData* artifact = list[i];
        const DBArtifactSingle* row = artifact ? artifact->currentLevelRow() : nullptr;
        // An entry without its catalogue data, saved row or level row is passed over and takes no
        // space.
        if (!row || !artifact->artifact || !artifact->myArtifact) continue;
        std::vector<std::string> effects;
        for (const std::string& pair : textParse::split(row->effects, ";"))
            if (!pair.empty()) effects.push_back(ArtifactUpdatePanel::getStringForReward(pair));
        // A block fits with a line to spare below it for the "..." of those
        // after it; otherwise that "..." closes the list where it fits.
        const float lowest = floor + ctx.px(12);
        const bool last = i + 1 == list.size();
        // The name stands at y and the effects below it, so two effects reach 2 x 26 = 52 units
        // down. When more artifacts follow, a third line is demanded, 78 units. A block is shown
        // whole or not at all.
        if (y - line * float(effects.size() + (last ? 0 : 1)) < lowest) {
            if (y >= lowest) add("...", Color4B::WHITE, false, "lblBonusMore");
            return;
        }
        add(artifact->artifact->artifactName + "  Lv " + std::to_string(artifact->myArtifact->myArtifactLevel),
            Color4B(255, 225, 120, 255), true, "lblBonusName" + std::to_string(i));
        for (size_t k = 0; k < effects.size(); ++k)
            add(effects[k], Color4B::WHITE, false, "lblBonus" + std::to_string(i) + "_" + std::to_string(k));
        y -= ctx.px(6);
    }
}

// The slot grid is one table row a line of kSlotsPerRow slots (the slot for
// bucks after the last), then an empty row: only the lines in view are
// built, so a save with many slots opens the tab as fast as one with few.
int ArtifactList::slotRows() { return shownSlots() / kSlotsPerRow + 1; }

// The one extra row is the empty one at the end: 7 slots give 2 rows of slots and 3 cells.
long ArtifactList::numberOfCellsInTableView(TableView*) { return slotRows() + 1; }

// A grid row is as tall as a slot (160 units), so the rows never overlap.
Size ArtifactList::tableCellSizeForIndex(TableView*, long idx) {
    if (idx < slotRows()) return Size(panelSize.width, ctx.px(160));
    return Size(panelSize.width, ctx.px(150));
}

Size ArtifactList::cellSizeForTable(TableView*) { return Size(panelSize.width, ctx.px(165)); }

TableViewCell* ArtifactList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A reused cell still holds the buttons of the row it showed before, so it is emptied before
    // anything is added.
    cell->removeAllChildrenWithCleanup(true);
    if (idx >= slotRows()) return cell;
    const int row = static_cast<int>(idx);
    cell->setName("slotRow" + std::to_string(row));
    const Size size = tableCellSizeForIndex(tableView, idx);
    cell->setContentSize(size);
    const float slotW = ctx.px(120), slotH = ctx.px(160);
    // Centres the five columns. At scale 1 on a panel 640 wide the left edge is 320 - 300 = 20,
    // and slot 7, in column 2, has its centre at 20 + 2.5 x 120 = 320.
    const float left = size.width / 2 - kSlotsPerRow * slotW / 2;
    auto place = [&](int i) { return Vec2(left + (i % kSlotsPerRow + 0.5f) * slotW, size.height - 0.5f * slotH); };

    std::vector<ArtifactData*>& list = owned();
    const int slots = shownSlots();
    const int firstSlot = row * kSlotsPerRow;
    for (int i = firstSlot; i < std::min(slots, firstSlot + kSlotsPerRow); ++i) {
        // Owned artifacts fill the first slots in list order, so the slot number is also the index
        // into the owned list.
        const bool filled = i < static_cast<int>(list.size());
        ScrollableButton* button = createScrollableButton(
            AssetPaths::ArtifactList + (filled ? "btn-artifact-slot.png" : "btn-artifact-empty-slot.png"));
        // updateArtifactFinal looks the button up by this name, and updateArtifactCallBack reads
        // the index back from the tag. Both must keep matching i.
        button->setName("btnUpdateSlot" + std::to_string(i));
        button->setTag(i);
        // The button's box is its art at the UI scale already: it is fitted to
        // the slot in design units, and what lies on it is laid out in pixels.
        const Size box = button->getContentSize();
        button->setScale(fitToSlot(box));
        button->setPosition(place(i));
        // Empty slots get the callback too; it ignores them because their index lies beyond the
        // owned list.
        button->setCallback([this](Ref* sender) { updateArtifactCallBack(sender); });
        cell->addChild(button, 1);
        if (!filled) continue;

        ArtifactData* artifact = list[size_t(i)];
        Sprite* icon =
            Sprite::create(artifactIcon(artifact->myArtifact->artifactId, artifact->myArtifact->myArtifactLevel));
        // updateBtnUpdateSlot finds the icon, price, level and MAX label by the names given here,
        // and skips a child it cannot find. Renaming one here alone would stop its updates without
        // an error.
        icon->setName("imgArtifactIcon");
        icon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        icon->setScale(ctx.px(0.7f));
        icon->setPosition(box.width / 2, ctx.px(50));
        button->addChild(icon, 1);

        Sprite* priceIcon =
            Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kPrestige) + ".png");
        priceIcon->setName("btnScoreBarBack");
        priceIcon->setScale(ctx.px(0.6f));
        priceIcon->setPosition(box.width / 2 - ctx.px(30), ctx.px(28));
        button->addChild(priceIcon, 2);
        Label* price = createLabel("", ctx.px(24));
        price->setName("lblAmountResource");
        price->setTextColor(Color4B::WHITE);
        // White alone cannot be read on the slot's light purple.
        ui::outlineForReading(price, ctx.frame);
        price->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        price->setPosition(box.width / 2 - ctx.px(12), ctx.px(28));
        button->addChild(price, 2);
        Label* level = createLabel("", ctx.px(24));
        level->setName("lblArtifactLevel");
        level->setTextColor(Color4B::WHITE);
        ui::outlineForReading(level, ctx.frame);
        level->setPosition(box.width / 2, box.height - ctx.px(20));
        button->addChild(level, 2);
        // Both the price and the MAX label are created for each owned slot; updateBtnUpdateSlot
        // then shows one and hides the other, so reaching the last level needs no rebuild.
        Label* max = createLabel("MAX", ctx.px(24));
        max->setName("lblComplete");
        max->setTextColor(Color4B::YELLOW);
        max->setPosition(box.width / 2, ctx.px(27));
        button->addChild(max, 2);
        // The icon of the slot always shows the artifact's level.
        updateBtnUpdateSlot(button, artifact);

        // The last entry in the list is taken as the artifact just bought. The flag is cleared at
        // once so that the pop plays a single time, and the last step ends at 0.7, the normal size
        // of the icon.
        if (freshPurchase && i == static_cast<int>(list.size()) - 1) {
            freshPurchase = false;
            icon->setScale(ctx.px(1.2f));
            icon->runAction(Sequence::create(ScaleTo::create(0.3f, ctx.px(0.3f)), ScaleTo::create(0.3f, ctx.px(0.9f)),
                                             ScaleTo::create(0.3f, ctx.px(0.5f)), ScaleTo::create(0.3f, ctx.px(0.3f)),
                                             ScaleTo::create(0.3f, ctx.px(0.7f)), nullptr));
        }
    }

    // The buy slot takes the place after the last slot and so belongs to one row: with 12 slots
    // that is row 2, column 2. With 10 slots it stands alone at the start of row 2.
    if (slots / kSlotsPerRow != row) return cell;
    ScrollableButton* buySlot = createScrollableButton(AssetPaths::ArtifactList + "btn-artifact-buy-slot.png");
    buySlot->setName("btnBuySlot");
    buySlot->setScale(fitToSlot(buySlot->getContentSize()));
    buySlot->setPosition(place(slots));
    buySlot->setCallback([this](Ref* sender) { buySlotCallBack(sender); });
    cell->addChild(buySlot, 1);
    // The price is part of the button, on its lower part like the filled
    // slots' prices: laid beside it on the row it was a widget of its own
    // drawn across the button.
    Node* price = loadResourceNodeForBuySlot(resource::kBucks, abbreviation(ArtifactData::getSlotBuyPrice()));
    const Size plusBox = buySlot->getContentSize();
    // The node lives in the button's scaled space, so the distance is divided by that scale: at a
    // button scale of 0.5, 55 pixels become 110 inside the button and 55 again on the screen.
    price->setPosition(plusBox.width / 2, plusBox.height / 2 - ctx.px(55) / buySlot->getScaleY());
    price->setScale(1 / buySlot->getScaleY());  // the text keeps the size it was made at
    buySlot->addChild(price, 2);
    return cell;
}

float ArtifactList::fitToSlot(const Size& box) const {
    const Size art = ctx.frame.design(box);
    // The smaller ratio keeps the whole picture inside the slot without distorting it: art of 150
    // x 160 gives min(0.8, 1) = 0.8. A picture without a size keeps scale 1, which avoids a
    // division by zero.
    return art.width > 0 && art.height > 0 ? std::min(120 / art.width, 160 / art.height) : 1.0f;
}

void ArtifactList::updateBtnUpdateSlot(ScrollableButton* button, ArtifactData* artifact) {
    if (!button || !artifact || !artifact->myArtifact) return;
    const int level = artifact->myArtifact->myArtifactLevel;
    auto* icon = dynamic_cast<Sprite*>(button->getChildByName("imgArtifactIcon"));
    // The icon's stage changes at multiples of 5, from stage 1 at level 4 to stage 2 at level 5,
    // so other levels keep the texture. This relies on being called after each single level; a
    // jump from 4 to 6 would leave the old icon.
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
    Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resourceId) + ".png");
    icon->setScale(ctx.px(0.5f));
    node->addChild(icon);
    Label* amount = createLabel(text, ctx.px(24));
    amount->setName("lblAmountResource");
    amount->setTextColor(Color4B::WHITE);
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    const float iconWidth = ctx.px(icon->getContentSize().width * 0.5f);
    const float total = iconWidth + ctx.px(5) + amount->getContentSize().width;
    // Centres icon, gap and text as one group on the node's origin. With an icon 20 wide, a gap of
    // 5 and text 40 wide the total is 65: the icon's centre is at -22.5 and the text starts at
    // -7.5.
    icon->setPosition(-total / 2 + iconWidth / 2, 0);
    amount->setPosition(-total / 2 + iconWidth + ctx.px(5), 0);
    node->addChild(amount);
    return node;
}

// Besides returning the plate, it sets the label passed in and the matching icon member. An id
// other than bucks is stored as the points icon.
Sprite* ArtifactList::makePlate(int resourceId, Label*& label, const std::string& name) {
    Sprite* plate = Sprite::create(AssetPaths::ClickerStore + "bg-resource-cell.png");
    plate->setName(name);
    plate->setScale(ctx.frame.scale);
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
    // Both plates must exist, since they are placed as a pair around the centre line. The size of
    // the bucks plate serves for both because they use the same picture.
    if (!bucksPlate || !pointsPlate) return;
    const float barBottom = topBar->getPositionY() - topBar->getContentSize().height * topBar->getScaleY() / 2;
    const float plateW = ctx.px(bucksPlate->getContentSize().width);
    const float plateH = ctx.px(bucksPlate->getContentSize().height);
    const float y = barBottom - ctx.px(8) - plateH / 2;
    bucksPlate->setPosition(-plateW / 2 - ctx.px(10), y);
    pointsPlate->setPosition(plateW / 2 + ctx.px(10), y);
}

void ArtifactList::updateScoreBar() {
    Resources* wallet = Resources::sharedManager();
    if (bucksLabel) bucksLabel->setString(abbreviation(wallet->amountOfResource(resource::kBucks)));
    if (pointsLabel) pointsLabel->setString(abbreviation(wallet->amountOfResource(resource::kPrestige)));
}

// ---------------------------------------------------------------- actions

void ArtifactList::buyArtifactCallBack(Ref*) {
    // Full slots are handled first, with their own alert, because canBuyArtifact would refuse them
    // without a word.
    if (static_cast<int>(owned().size()) >= ArtifactData::getArtifactSlotNumber()) {
        AlertView* alert =
            AlertView::create(ctx, "Can't Buy???", "You need to buy another slot to buy this artifact.", this);
        if (!alert) return;
        alert->addButtonWithTitle("OK");
        alert->setTag(1);
        alert->show();
        return;
    }
    if (!canBuyArtifact(true)) return;
    ArtifactBuyPanel* panel = ArtifactBuyPanel::create(ctx, this);
    if (panel && ctx.nav) ctx.nav->showOnHud.emit(panel, 1);
}

void ArtifactList::buyArtifactFinal() {
    // A result of 0 means nothing was bought, so there is no sound and the display stays as it
    // was.
    if (buyRandomArtifact() == 0) return;
    playEffect("craft.mp3");
    updateOthersData();
    updateBuyArtifact();
    updateScoreBar();
    freshPurchase = true;
    if (table) table->reloadData();
    // The new artifact's icon pops only when its row is in view now.
    freshPurchase = false;
    loadBonuses();
}

void ArtifactList::updateOthersData() { refreshBonuses(); }

void ArtifactList::buySlotCallBack(Ref*) {
    if (!buySlot()) return;
    updateScoreBar();
    // The reload comes first and rebuilds the buy slot with its next price; loadBonuses then
    // enlarges the grid if the new slot opened a row.
    if (table) table->reloadData();
    loadBonuses();
}

void ArtifactList::updateArtifactCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int index = node->getTag();
    if (index < 0 || index >= static_cast<int>(owned().size())) return;
    playEffect("click.mp3");
    ArtifactUpdatePanel* panel = makeUpdatePanel(index);
    if (panel && ctx.nav) ctx.nav->showOnHud.emit(panel, 1);
}

ArtifactUpdatePanel* ArtifactList::makeUpdatePanel(int index) {
    // The window upgrades through this tab, so the slot shows the new level
    // too; it keeps the tab alive while it is up.
    return ArtifactUpdatePanel::create(
        ctx, index, [this](int shown) { return updateArtifactFinal(shown); }, this);
}

bool ArtifactList::updateArtifactFinal(int index) {
    if (!upgradeArtifact(index)) return false;
    updateScoreBar();
    playEffect("levelup.mp3");
    // The row is index / 5, so artifact 7 is in row 1. A row out of view may have no cell; nothing
    // is lost then, because it reads the new level when it is next built. Updating one button also
    // spares a reload of the whole table.
    TableViewCell* grid = table ? table->cellAtIndex(index / kSlotsPerRow) : nullptr;
    auto* button =
        grid ? dynamic_cast<ScrollableButton*>(grid->getChildByName("btnUpdateSlot" + std::to_string(index))) : nullptr;
    if (button) updateBtnUpdateSlot(button, owned()[size_t(index)]);
    loadBonuses();
    return true;
}
