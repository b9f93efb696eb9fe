/*
 * Shows one hero's upgrades in a small window, as a table whose rows are locked, bought or for
 * sale, and carries out the purchase. Opening it builds the background, then the hero's box, then
 * the table, each placed from the one before; the table then asks back for its rows. A tap on BUY
 * carries the row's index through the button's tag to the purchase, which works only from its
 * arguments and the shared wallet and so touches no panel field. Coin changes repaint the button
 * faces in place, while a reload rebuilds the rows from the hero's saved state.
 */
#include "panels/HeroUpgradeList.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "data/DBUpgrade.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/TextParse.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ScrollableButton.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {
// "Unlock Lvl 100" fits on the icon in two lines at this size (design units).
constexpr float kUnlockFont = 22;

// The hero list's level-up faces: orange when the coins cover the price, grey when not.
std::string buyImage(bool affordable) {
    return AssetPaths::ClickerButton + (affordable ? "btn-level-up.png" : "btn-level-up-selected.png");
}
}  // namespace

// Null when init refuses, for instance because no valid hero is selected, so callers must check
// the result before adding the panel.
HeroUpgradeList* HeroUpgradeList::create(const ui::ScreenContext& ctx) {
    auto* panel = new HeroUpgradeList();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

// The order of the steps matters: the hero's box is placed from the background's size, the cross
// from both the background and the box, and the table from the upgrade area.
bool HeroUpgradeList::init(const ui::ScreenContext& context) {
    if (!StorePanel::initWithSmallWindow(context)) return false;
    // The selected index is read only here. The panel keeps this hero afterwards, even if the
    // selection changes while it is open.
    const int index = ctx.data->selectedHeroIndex;
    if (index < 0 || index >= int(ctx.data->heroList.size())) return false;
    hero = ctx.data->heroList[size_t(index)];
    if (!hero || !hero->hero || !hero->myHero) return false;

    const Size win = ctx.frame.window;
    const Rect safe = ctx.frame.safeArea;

    loadSmallBackground(AssetPaths::HeroUpgradeList + "bg-hero-upgrade-list.png");
    // Content size ignores scale, so it is multiplied by the scale to get the size on screen that
    // the positions below need.
    const Size window(background->getContentSize().width * background->getScaleX(),
                      background->getContentSize().height * background->getScaleY());
    // Half the height above the safe area's origin puts the window's bottom edge exactly on the
    // safe area's bottom.
    background->setPosition(win.width / 2, safe.origin.y + window.height / 2);

    loadCrossButton();
    loadHeroInfo();
    // In the window's top right corner, between its top edge and the hero's
    // box: half above the edge it stood over the hero list's amount selector
    // behind the window. Its menu stands at the window centre.
    const Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                     crossButton->getContentSize().height * crossButton->getScaleY());
    const float windowTop = background->getPositionY() + window.height / 2;
    const float boxTop = heroInfo->getPositionY() + heroInfo->getContentSize().height * heroInfo->getScaleY() / 2;
    // The higher of two centres wins. With the window top at 900, the box top at 850, a cross 60
    // high and px(5) equal to 5, the corner asks for 865 but the box asks for 880; at 880 the
    // cross rests on the box's top edge and doesn't cover it.
    const Vec2 corner(background->getPositionX() + window.width / 2 - px(5) - cross.width / 2,
                      std::max(boxTop + cross.height / 2, windowTop - px(5) - cross.height / 2));
    // A child's position counts from its parent, so the menu's own position is taken off the
    // corner worked out in panel coordinates.
    if (Node* menu = crossButton->getParent()) crossButton->setPosition(corner - menu->getPosition());

    loadUpdateInfo();
    // The BUY faces follow the coins, as the hero list's LVL UP buttons do.
    Resources* wallet = ctx.wallet ? ctx.wallet : Resources::sharedManager();
    // The new amount passed in is ignored, because each row compares its own price with the wallet
    // again. Changes of other resources are skipped, as no face depends on them.
    wallet->resourceChanged.connect(this, [this](int id, const BigNumber&) {
        if (id == resource::kCoins) refreshBuyButtons();
    });
    return true;
}

// Coins equal to the price are enough: with a price of 100, 100 coins give true and 99 give false.
bool HeroUpgradeList::isAffordable(const DBUpgrade& upgrade) const {
    Resources* wallet = ctx.wallet ? ctx.wallet : Resources::sharedManager();
    return !CC::isSmaller(wallet->amountOfResource(resource::kCoins), CC::getValueForText(upgrade.upgradePrice));
}

// Repaints the buttons without a reload, so the rows stay as they are. Rows with no cell at the
// moment, and locked or bought rows built without "nodeBuy", are passed over; a row built later
// picks its face in tableCellAtIndex.
void HeroUpgradeList::refreshBuyButtons() {
    if (!table) return;
    for (long i = 0; i < table->numberOfCells(); ++i) {
        TableViewCell* cell = table->cellAtIndex(i);
        const DBUpgrade* upgrade = upgradeAt(i);
        Node* buy = cell ? cell->getChildByName("nodeBuy") : nullptr;
        auto* button = buy ? buy->getChildByName<ScrollableButton*>("btnBuy") : nullptr;
        if (!button || !upgrade) continue;
        const std::string image = buyImage(isAffordable(*upgrade));
        // The picture is swapped only when the face really changes, since coins can change often
        // while the panel is open.
        if (button->getNormalPath() != image) button->setImage(image, 0);
    }
}

// The box itself carries the scale, so its children are placed and sized in the picture's own
// units, without px(). Adding px() here would scale them twice.
void HeroUpgradeList::loadHeroInfo() {
    const float s = ctx.frame.scale;
    const Size win = ctx.frame.window;
    const float windowHeight = background->getContentSize().height * background->getScaleY();

    heroInfo = Sprite::create(AssetPaths::HeroUpgradeList + "bg-hero-info.png");
    heroInfo->setName("heroInfo");
    heroInfo->setScale(s);
    heroInfo->setPosition(win.width / 2, ctx.frame.safeArea.origin.y + windowHeight - px(165));
    addChild(heroInfo, 2);
    const Size box = heroInfo->getContentSize();

    Sprite* portrait = Sprite::create(AssetPaths::Hero + "hero-" + std::to_string(hero->myHero->heroId) + ".png");
    portrait->setPosition(115, box.height / 2);
    heroInfo->addChild(portrait);

    // Each label is as tall as the whole box and centred on its y, so the boxes overlap but the
    // lines don't: in a box 200 high the name sits at 160, the damage at 130 and the last line at
    // 100.
    const Size textBox(box.width - 200, box.height);
    const float textLeft = portrait->getPositionX() + portrait->getContentSize().width / 2 + 20;
    auto addText = [&](const std::string& name, const std::string& text, float size, float y) {
        Label* label = createLabel(text, size);
        label->setName(name);
        label->setTextColor(Color4B::WHITE);
        label->setDimensions(textBox);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setPosition(textLeft + textBox.width / 2, y);
        heroInfo->addChild(label);
    };
    const float nameY = box.height - 40;
    addText("lblName", hero->hero->heroName, 30, nameY);
    addText("lblDPS",
            CC::getAbbreviationForValue(hero->getDPS()) + (hero->hero->isTappingHero() ? " Tap Damage" : " DPS"), 20,
            nameY - 30);
    addText("lblDescription", "Description", 20, nameY - 60);
}

// The area must exist before the table is loaded, because both the table's frame and the row width
// are read from it.
void HeroUpgradeList::loadUpdateInfo() {
    const float s = ctx.frame.scale;
    upgradeArea = Sprite::create(AssetPaths::HeroUpgradeList + "bg-all-hero-upgrade.png");
    upgradeArea->setName("upgradeArea");
    upgradeArea->setScale(s);
    const float areaHeight = ctx.px(upgradeArea->getContentSize()).height;
    upgradeArea->setPosition(ctx.frame.window.width / 2, ctx.frame.safeArea.origin.y + px(10) + areaHeight / 2);
    addChild(upgradeArea, 2);
    loadTableView();
}

// The table is px(20) shorter than the area and starts px(10) above its bottom, which leaves an
// equal margin at the top and bottom. It hangs on the panel and not on the scaled area sprite, so
// its rows work in screen units.
void HeroUpgradeList::loadTableView() {
    const Size area = ctx.px(upgradeArea->getContentSize());
    table = TableView::create(this, Size(area.width, area.height - px(20)));
    table->setName("upgradeTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(upgradeArea->getPositionX() - area.width / 2,
                       upgradeArea->getPositionY() - area.height / 2 + px(10));
    addChild(table, 15);
    // Loaded last, once the fill order and the frame are set, so the rows are laid out with the
    // first upgrade on top.
    table->reloadData();
}

// Null for a missing list or an index outside it. The pointer leads into the hero's own list, so
// use it at once and don't keep it.
const DBUpgrade* HeroUpgradeList::upgradeAt(long index) const {
    if (!hero || !hero->hero || !hero->hero->upgrades) return nullptr;
    const auto& list = *hero->hero->upgrades;
    if (index < 0 || index >= long(list.size())) return nullptr;
    return &list[size_t(index)];
}

Size HeroUpgradeList::tableCellSizeForIndex(TableView*, long) {
    return Size(ctx.px(upgradeArea->getContentSize()).width, px(165));
}

long HeroUpgradeList::numberOfCellsInTableView(TableView*) {
    return hero && hero->hero && hero->hero->upgrades ? long(hero->hero->upgrades->size()) : 0;
}

// Touching a row does nothing; a purchase starts only from the row's BUY button.
void HeroUpgradeList::tableCellTouched(TableView*, TableViewCell*) {}

// The effect text holds the kind and the value, parted by a comma. With kDps as the kind and 50 as
// the value, an upgrade named "Axe" reads "Increase Axe's DPS by 50%"; other kinds get the tap
// damage wording.
std::string HeroUpgradeList::getUpgradeDescription(const DBUpgrade& upgrade) {
    const std::vector<std::string> pieces = textParse::split(upgrade.upgradeEffect, ",");
    const std::string value = pieces.size() > 1 ? pieces[1] : "";
    int kind = 0;
    textParse::toInt(pieces[0], kind);
    if (kind == resource::kDps) return "Increase " + upgrade.upgradeName + "'s DPS by " + value + "%";
    return "Tap Damage by " + value + "%";
}

// The level is tested first, so Locked wins over Bought. With an unlock level of 25, a hero at 24
// is locked and one at 25 is not. The hero's myHero must not be null; init and buyUpgrade check
// that beforehand.
HeroUpgradeList::UpgradeState HeroUpgradeList::getUpgradeState(const HeroData* hero, const DBUpgrade& upgrade) {
    if (hero->myHero->myHeroLevel < upgrade.unlockLevel) return UpgradeState::Locked;
    if (hero->isUpgradeBuy(upgrade)) return UpgradeState::Bought;
    return UpgradeState::ForSale;
}

TableViewCell* HeroUpgradeList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A dequeued cell still holds the children of the row it showed before; left in place, they
    // would lie under the new ones and be found first by name.
    cell->removeAllChildrenWithCleanup(true);
    const DBUpgrade* upgrade = upgradeAt(idx);
    if (!upgrade) return cell;
    cell->setName("upgradeRow" + std::to_string(upgrade->upgradeId));

    const float s = ctx.frame.scale;
    const Size row = tableCellSizeForIndex(tableView, idx);
    const float mid = row.height / 2;
    cell->setContentSize(row);

    Sprite* bg = Sprite::create(AssetPaths::HeroUpgradeList + "bg-hero-upgrade-tableview-cell.png");
    const float bgWidth = bg->getContentSize().width;
    // Width and height scale separately: a picture 500 wide on a row of 600 is stretched by 1.2,
    // while its height follows the screen scale. A width of zero falls back to 1 to avoid dividing
    // by zero.
    bg->setScale(bgWidth > 0 ? row.width / bgWidth : 1.0f, s);
    bg->setPosition(row.width / 2, mid);
    cell->addChild(bg);
    const Size bgSize(row.width, ctx.px(bg->getContentSize()).height);

    Sprite* icon = Sprite::create(AssetPaths::Upgrades + upgrade->upgradeIcon);
    icon->setScale(s);
    icon->setPosition(px(80), mid);
    cell->addChild(icon, 1);

    auto addText = [&](const std::string& name, const std::string& text, float y) {
        // The cell is not scaled, unlike the hero's box, so font sizes and offsets go through px()
        // here.
        Label* label = createLabel(text, name == "lblName" ? px(30) : px(20));
        label->setName(name);
        label->setTextColor(Color4B::WHITE);
        label->setDimensions(bgSize);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setPosition(px(180) + bgSize.width / 2, y);
        cell->addChild(label, 2);
    };
    addText("lblName", upgrade->upgradeName, mid + px(35));
    addText("lblDescription", getUpgradeDescription(*upgrade), mid - px(5));

    // Only a row for sale gets a "nodeBuy" child. refreshBuyButtons and buyComplete find it by
    // that name, so a rename has to reach them too.
    switch (getUpgradeState(hero, *upgrade)) {
        case UpgradeState::Locked: {
            // The lock covers the icon's box; its shade is the icon's own
            // picture darkened, so it follows the icon's rounded outline
            // (a dark square showed at the transparent corners).
            const Size iconBox = ctx.px(icon->getContentSize());
            Node* shade = Node::create();
            shade->setName("nodeLocked");
            shade->setContentSize(iconBox);
            shade->setPosition(icon->getPositionX() - iconBox.width / 2, mid - iconBox.height / 2);
            cell->addChild(shade, 3);
            Sprite* dark = Sprite::create(AssetPaths::Upgrades + upgrade->upgradeIcon);
            dark->setName("imgLockShade");
            dark->setScale(s);
            dark->setColor(Color3B::BLACK);
            dark->setOpacity(127);  // half dark, its caption beside it is not
            dark->setPosition(iconBox.width / 2, iconBox.height / 2);
            shade->addChild(dark);
            Label* unlock = createLabel("Unlock\nLvl " + std::to_string(upgrade->unlockLevel), px(kUnlockFont));
            unlock->setName("lblUnlockLevel");
            unlock->setTextColor(Color4B::WHITE);
            unlock->enableOutline(Color4B::BLACK, 2);  // readable over a bright icon
            unlock->setDimensions(iconBox);
            unlock->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            unlock->setPosition(iconBox.width / 2, iconBox.height / 2);
            shade->addChild(unlock);
            break;
        }
        case UpgradeState::Bought:
            break;
        case UpgradeState::ForSale: {
            Node* buy = Node::create();
            buy->setName("nodeBuy");
            cell->addChild(buy, 3);
            ScrollableButton* button = createScrollableButton(buyImage(isAffordable(*upgrade)));
            button->setName("btnBuy");
            const Size buttonSize = button->getContentSize();
            // Centred on the card: 25 x scale lower, the button (100 x scale
            // high on a 130 x scale card) hung below the card's bottom edge.
            const Vec2 buttonPos(row.width - px(10) - buttonSize.width / 2, mid);
            button->setPosition(buttonPos);
            // A long description wraps before the button instead of running under it.
            if (auto* description = cell->getChildByName<Label*>("lblDescription")) {
                // Free width from the text's left edge at px(180) to px(8) before the button. At
                // scale 1, with a row of 600 and a button 150 wide, the button's centre is at 515
                // and the room is 515 - 75 - 8 - 180 = 252.
                const float room = buttonPos.x - buttonSize.width / 2 - px(8) - px(180);
                // A throwaway label measures the text on one line, because the real one already
                // has fixed dimensions. Its font size must match the one addText gives the
                // description.
                if (room > 0 && createLabel(description->getString(), px(20))->getContentSize().width > room) {
                    description->setDimensions(room, bgSize.height);
                    description->setPosition(px(180) + room / 2, mid - px(5));
                }
            }
            // The tag is the position in the hero's upgrade list, not the upgradeId; buyUpgrade
            // uses it as an index.
            button->setTag(int(idx));
            button->setCallback([this](Ref* sender) { buyCallBack(sender); });
            buy->addChild(button);

            // The caption rides on the button, so the button reads as "BUY".
            Label* caption = createLabel("BUY", px(25));
            caption->setName("lblBuy");
            caption->setTextColor(Color4B::WHITE);
            outlineForReading(caption);
            caption->setDimensions(buttonSize);
            caption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            caption->setPosition(buttonSize.width / 2, buttonSize.height / 2 + px(25));
            button->addChild(caption, 1);

            // The coin and the price are siblings of the button under "nodeBuy", so hiding that
            // node takes all of them away together.
            Sprite* coin = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
            coin->setName("btnScoreBarBack");
            coin->setScale(px(0.6f));
            coin->setPosition(buttonPos.x - px(30), buttonPos.y - px(7.5f));
            buy->addChild(coin, 1);
            const Size coinSize(coin->getContentSize().width * px(0.6f), coin->getContentSize().height * px(0.6f));

            Label* price = createLabel(CC::getAbbreviationForValue(CC::getValueForText(upgrade->upgradePrice)), px(24));
            price->setName("lblAmountResource");
            price->setTextColor(Color4B::WHITE);
            outlineForReading(price);
            price->setDimensions(px(100), coinSize.height);
            price->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
            // Anchored at its left edge, the price keeps the same gap to the coin however many
            // characters it has.
            price->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            price->setPosition(coin->getPositionX() + coinSize.width / 2 + px(30), coin->getPositionY() - px(3.5f));
            buy->addChild(price, 1);
            break;
        }
    }
    return cell;
}

// --- purchase

void HeroUpgradeList::buyCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (node) buyComplete(node->getTag());
}

// The refusals all come before the coins are touched: missing data, a bad index, a locked or
// bought upgrade, then too few coins. showAlert is handed to the coin check alone, so the other
// refusals show no alert from here.
bool HeroUpgradeList::buyUpgrade(HeroData* hero, int index, bool showAlert) {
    if (!hero || !hero->hero || !hero->myHero || !hero->hero->upgrades) return false;
    const auto& upgrades = *hero->hero->upgrades;
    if (index < 0 || index >= int(upgrades.size())) return false;
    const DBUpgrade& upgrade = upgrades[size_t(index)];
    // Each upgrade is bought once, and only once the hero has reached it.
    if (getUpgradeState(hero, upgrade) != UpgradeState::ForSale) return false;

    Resources* wallet = Resources::sharedManager();
    const BigNumber price = CC::getValueForText(upgrade.upgradePrice);
    if (!wallet->checkResourceAvailable(resource::kCoins, price, showAlert)) return false;

    // The coins, the upgrade row and the damage base land together.
    SaveTransaction purchase;
    wallet->subResource(resource::kCoins, price);
    AudioEngine::getInstance()->playEffect(AssetPaths::Sound + "click.mp3");
    hero->setUpgradeInfo(upgrade);
    giveUpgradeEffect(upgrade);
    // The commit's own result is the answer, so buyComplete hides the button only for a purchase
    // that was really committed.
    return purchase.commit();
}

// Hides the button, coin and price of the bought row instead of reloading the table. If the row
// has no cell now, nothing needs hiding: when built again it counts as bought and gets no button.
void HeroUpgradeList::buyComplete(int index) {
    if (!buyUpgrade(hero, index, true)) return;
    if (TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr)
        if (Node* buy = cell->getChildByName("nodeBuy")) buy->setVisible(false);
}

// Raises the shared wallet's tap damage or DPS by the effect's percentage, passed on as text. An
// effect that can't be read, or one of another kind, changes nothing here.
void HeroUpgradeList::giveUpgradeEffect(const DBUpgrade& upgrade) {
    int kind = 0;
    std::string percent;
    if (!upgrade.getEffect(kind, percent)) return;
    if (kind == resource::kTapDamage || kind == resource::kDps)
        Resources::sharedManager()->addResourcePercentage(kind, percent);
}

// The reload sends each visible row through getUpgradeState and the price check again, so locks,
// buttons and faces match the hero and the wallet.
void HeroUpgradeList::showSavedValues() {
    if (table) table->reloadData();
}

// Names Node's version outright, so an override in a class between Node and this one would not
// run.
void HeroUpgradeList::removeFromParentAndCleanup(bool cleanup) { Node::removeFromParentAndCleanup(cleanup); }
