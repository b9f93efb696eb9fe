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
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ScrollableButton.h"

using namespace engine;
using CC = ClickerCalculation;

HeroUpgradeList* HeroUpgradeList::create() {
    auto* panel = new HeroUpgradeList();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

bool HeroUpgradeList::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    const int index = application->selectedHeroIndex;
    if (index < 0 || index >= int(application->heroList.size())) return false;
    hero = application->heroList[size_t(index)];
    if (!hero || !hero->hero || !hero->myHero) return false;

    const float s = application->scale;
    const Size win = application->windowSize;
    const Rect safe = application->safeArea;

    loadSmallBackground(AssetPaths::HeroUpgradeList + "bg-hero-upgrade-list.png");
    const Size window(background->getContentSize().width * background->getScaleX(),
                      background->getContentSize().height * background->getScaleY());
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
    const Vec2 corner(background->getPositionX() + window.width / 2 - 5 * s - cross.width / 2,
                      std::max(boxTop + cross.height / 2, windowTop - 5 * s - cross.height / 2));
    if (Node* menu = crossButton->getParent()) crossButton->setPosition(corner - menu->getPosition());

    loadUpdateInfo();
    return true;
}

void HeroUpgradeList::loadHeroInfo() {
    const float s = application->scale;
    const Size win = application->windowSize;
    const float windowHeight = background->getContentSize().height * background->getScaleY();

    heroInfo = Sprite::create(AssetPaths::HeroUpgradeList + "bg-hero-info.png");
    heroInfo->setName("heroInfo");
    heroInfo->setScale(s);
    heroInfo->setPosition(win.width / 2, application->safeArea.origin.y + windowHeight - 165 * s);
    addChild(heroInfo, 2);
    const Size box = heroInfo->getContentSize();

    Sprite* portrait = Sprite::create(AssetPaths::Hero + "hero-" + std::to_string(hero->myHero->heroId) + ".png");
    portrait->setPosition(115, box.height / 2);
    heroInfo->addChild(portrait);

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

void HeroUpgradeList::loadUpdateInfo() {
    const float s = application->scale;
    upgradeArea = Sprite::create(AssetPaths::HeroUpgradeList + "bg-all-hero-upgrade.png");
    upgradeArea->setName("upgradeArea");
    upgradeArea->setScale(s);
    const float areaHeight = upgradeArea->getContentSize().height * s;
    upgradeArea->setPosition(application->windowSize.width / 2,
                             application->safeArea.origin.y + 10 * s + areaHeight / 2);
    addChild(upgradeArea, 2);
    loadTableView();
}

void HeroUpgradeList::loadTableView() {
    const float s = application->scale;
    const Size area(upgradeArea->getContentSize().width * s, upgradeArea->getContentSize().height * s);
    table = TableView::create(this, Size(area.width, area.height - 20 * s));
    table->setName("upgradeTable");
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setPosition(upgradeArea->getPositionX() - area.width / 2,
                       upgradeArea->getPositionY() - area.height / 2 + 10 * s);
    addChild(table, 15);
    table->reloadData();
}

const DBUpgrade* HeroUpgradeList::upgradeAt(long index) const {
    if (!hero || !hero->hero || !hero->hero->upgrades) return nullptr;
    const auto& list = *hero->hero->upgrades;
    if (index < 0 || index >= long(list.size())) return nullptr;
    return &list[size_t(index)];
}

Size HeroUpgradeList::tableCellSizeForIndex(TableView*, long) {
    const float s = application->scale;
    return Size(upgradeArea->getContentSize().width * s, 165 * s);
}

long HeroUpgradeList::numberOfCellsInTableView(TableView*) {
    return hero && hero->hero && hero->hero->upgrades ? long(hero->hero->upgrades->size()) : 0;
}

void HeroUpgradeList::tableCellTouched(TableView*, TableViewCell*) {}

std::string HeroUpgradeList::getUpgradeDescription(const DBUpgrade& upgrade) {
    const std::vector<std::string> pieces = textParse::split(upgrade.upgradeEffect, ",");
    const std::string value = pieces.size() > 1 ? pieces[1] : "";
    int kind = 0;
    textParse::toInt(pieces[0], kind);
    if (kind == resource::kDps) return "Increase " + upgrade.upgradeName + "'s DPS by " + value + "%";
    return "Tap Damage by " + value + "%";
}

HeroUpgradeList::UpgradeState HeroUpgradeList::getUpgradeState(const HeroData* hero, const DBUpgrade& upgrade) {
    if (hero->myHero->myHeroLevel < upgrade.unlockLevel) return UpgradeState::Locked;
    if (hero->isUpgradeBuy(upgrade)) return UpgradeState::Bought;
    return UpgradeState::ForSale;
}

TableViewCell* HeroUpgradeList::tableCellAtIndex(TableView* tableView, long idx) {
    TableViewCell* cell = tableView->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    const DBUpgrade* upgrade = upgradeAt(idx);
    if (!upgrade) return cell;
    cell->setName("upgradeRow" + std::to_string(upgrade->upgradeId));

    const float s = application->scale;
    const Size row = tableCellSizeForIndex(tableView, idx);
    const float mid = row.height / 2;
    cell->setContentSize(row);

    Sprite* bg = Sprite::create(AssetPaths::HeroUpgradeList + "bg-hero-upgrade-tableview-cell.png");
    const float bgWidth = bg->getContentSize().width;
    bg->setScale(bgWidth > 0 ? row.width / bgWidth : 1.0f, s);
    bg->setPosition(row.width / 2, mid);
    cell->addChild(bg);
    const Size bgSize(row.width, bg->getContentSize().height * s);

    Sprite* icon = Sprite::create(AssetPaths::Upgrades + upgrade->upgradeIcon);
    icon->setScale(s);
    icon->setPosition(80 * s, mid);
    cell->addChild(icon, 1);

    auto addText = [&](const std::string& name, const std::string& text, float y) {
        Label* label = createLabel(text, name == "lblName" ? 30 * s : 20 * s);
        label->setName(name);
        label->setTextColor(Color4B::WHITE);
        label->setDimensions(bgSize);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setPosition(180 * s + bgSize.width / 2, y);
        cell->addChild(label, 2);
    };
    addText("lblName", upgrade->upgradeName, mid + 35 * s);
    addText("lblDescription", getUpgradeDescription(*upgrade), mid - 5 * s);

    switch (getUpgradeState(hero, *upgrade)) {
        case UpgradeState::Locked: {
            LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 127), 130 * s, 130 * s);
            shade->setName("nodeLocked");
            shade->setCascadeOpacityEnabled(false);  // the shade is half dark, its caption is not
            shade->setPosition(icon->getPositionX() - 65 * s, mid - 65 * s);
            cell->addChild(shade, 3);
            Label* unlock = createLabel("Unlock\nLvl " + std::to_string(upgrade->unlockLevel), 30 * s);
            unlock->setName("lblUnlockLevel");
            unlock->setTextColor(Color4B::WHITE);
            unlock->enableOutline(Color4B::BLACK, 2);  // readable over a bright icon
            unlock->setDimensions(130 * s, 130 * s);
            unlock->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            unlock->setPosition(65 * s, 65 * s);
            shade->addChild(unlock);
            break;
        }
        case UpgradeState::Bought:
            break;
        case UpgradeState::ForSale: {
            Node* buy = Node::create();
            buy->setName("nodeBuy");
            cell->addChild(buy, 3);
            ScrollableButton* button = createScrollableButton(AssetPaths::ClickerButton + "btn-level-up.png");
            button->setName("btnBuy");
            const Size buttonSize = button->getContentSize();
            // Centred on the card: 25 x scale lower, the button (100 x scale
            // high on a 130 x scale card) hung below the card's bottom edge.
            const Vec2 buttonPos(row.width - 10 * s - buttonSize.width / 2, mid);
            button->setPosition(buttonPos);
            // A long description wraps before the button instead of running under it.
            if (auto* description = cell->getChildByName<Label*>("lblDescription")) {
                const float room = buttonPos.x - buttonSize.width / 2 - 8 * s - 180 * s;
                if (room > 0 && createLabel(description->getString(), 20 * s)->getContentSize().width > room) {
                    description->setDimensions(room, bgSize.height);
                    description->setPosition(180 * s + room / 2, mid - 5 * s);
                }
            }
            button->setTag(int(idx));
            button->setCallback([this](Ref* sender) { buyCallBack(sender); });
            buy->addChild(button);

            // The caption rides on the button, so the button reads as "BUY".
            Label* caption = createLabel("BUY", 25 * s);
            caption->setName("lblBuy");
            caption->setTextColor(Color4B::WHITE);
            outlineForReading(caption);
            caption->setDimensions(buttonSize);
            caption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            caption->setPosition(buttonSize.width / 2, buttonSize.height / 2 + 25 * s);
            button->addChild(caption, 1);

            Sprite* coin = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
            coin->setName("btnScoreBarBack");
            coin->setScale(0.6f * s);
            coin->setPosition(buttonPos.x - 30 * s, buttonPos.y - 7.5f * s);
            buy->addChild(coin, 1);
            const Size coinSize(coin->getContentSize().width * 0.6f * s, coin->getContentSize().height * 0.6f * s);

            Label* price = createLabel(CC::getAbbreviationForValue(CC::getValueForText(upgrade->upgradePrice)), 24 * s);
            price->setName("lblAmountResource");
            price->setTextColor(Color4B::WHITE);
            outlineForReading(price);
            price->setDimensions(100 * s, coinSize.height);
            price->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
            price->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            price->setPosition(coin->getPositionX() + coinSize.width / 2 + 30 * s, coin->getPositionY() - 3.5f * s);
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
    return purchase.commit();
}

void HeroUpgradeList::buyComplete(int index) {
    if (!buyUpgrade(hero, index, true)) return;
    if (TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr)
        if (Node* buy = cell->getChildByName("nodeBuy")) buy->setVisible(false);
}

void HeroUpgradeList::giveUpgradeEffect(const DBUpgrade& upgrade) {
    int kind = 0;
    std::string percent;
    if (!upgrade.getEffect(kind, percent)) return;
    if (kind == resource::kTapDamage || kind == resource::kDps)
        Resources::sharedManager()->addResourcePercentage(kind, percent);
}

void HeroUpgradeList::showSavedValues() {
    if (table) table->reloadData();
}

void HeroUpgradeList::removeFromParentAndCleanup(bool cleanup) { Node::removeFromParentAndCleanup(cleanup); }
