/*
 * Draws a window for one artifact, picked by its index in the game's artifact list, and lets the
 * player step to its neighbours or raise its level. The shown content sits in three nodes (info,
 * bonuses, upgrade button), and each loader removes its old node before it builds a new one. The
 * arrows change the index and then run the loaders again. The upgrade button checks the price,
 * hands the real change to the opener's callback, and then redraws just the parts that the new
 * level affects. Everything is read afresh through shown(), so a loader does nothing when the
 * index no longer leads to a complete artifact.
 */
#include "panels/ArtifactUpdatePanel.h"

#include <algorithm>
#include <utility>

#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/GameData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ArtifactIcon.h"
#include "ui/Widgets.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

// The bonus texts of the effect ids 301 to 325, in order.
const char* const kEffectTexts[] = {
    "% Click Damage Increase",
    "% Critical Rate Increase",
    "% Tap Damage Increase When Boss around",
    "% Skill Damage Increase",
    "% Tap Damage Increase",
    "% Power Upgrade Cost Reduce",
    "% skill Upgrade Cost Reduce",
    "% Artifect Upgrade Cost Reduce",
    "% Hero Damage Bonus Cost When Upgraded",
    "% Skill Damage Bonus When Upgraded",
    "% Gold Bonus Increase",
    "% Treasure Monster Drop Increase",
    "% OfflineEarnings Increase",
    "% x10 Gold Chance Increase",
    "% Prestige Point Increase",
    "% Skill Cool down Time Reduce",
    "% Skill Duration Increase",
    "% AutoTap Duration Increase",
    "% Boss Time Increase",
    "% Tap Damage Increase When Auto Tap On",
    "% Global Damage per Second Increase",
    "% Global Damage per Second Increase When Auto tap on",
    "% Global Damage per Second Increase When Fight With Boss",
    "% Global Damage per Second Increase When Critical Hit",
    "% Global Damage per Second Increase Certain time",
};

// The top level is marked by a price whose first part is the text "-1". It is a marker and not an
// amount, so test for it before a price is compared with the wallet or printed. An empty price
// does not count as the top.
bool isMax(const BigNumber& price) { return !price.empty() && price[0] == "-1"; }

}  // namespace

// Gives back an autoreleased panel that the caller must add to a parent or retain. When init
// refuses, the half-built panel is released here and the caller gets nullptr.
ArtifactUpdatePanel* ArtifactUpdatePanel::create(const ui::ScreenContext& ctx, int index, Upgrade upgrade,
                                                 engine::Node* owner) {
    auto* panel = new ArtifactUpdatePanel();
    if (panel->init(ctx, index, std::move(upgrade), owner)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

ArtifactUpdatePanel::~ArtifactUpdatePanel() = default;

bool ArtifactUpdatePanel::init(const ui::ScreenContext& context, int shownIndex, Upgrade upgradeStep,
                               engine::Node* opener) {
    if (!StorePanel::initWithSmallWindow(context)) return false;
    setName("artifactUpdatePanel");
    // The members are set before shown() is called below, because shown() reads the index. A bad
    // index ends init before any of the window's pictures are loaded.
    upgrade = std::move(upgradeStep);
    owner = opener;
    index = shownIndex;
    if (!shown()) return false;
    loadSmallBackground(AssetPaths::ArtifactList + "bg-artifect-upgrade.png");
    background->setName("imgArtifactUpgrade");

    loadCrossButton();
    crossButton->setName("btnCross");
    // Sizes as seen on screen: the content size is unscaled, so it is multiplied by the node's own
    // scale before it is used in the window's coordinates.
    const Size window(background->getContentSize().width * background->getScaleX(),
                      background->getContentSize().height * background->getScaleY());
    const Size cross(crossButton->getContentSize().width * crossButton->getScaleX(),
                     crossButton->getContentSize().height * crossButton->getScaleY());
    // The window's top right corner, inside the window so it is on screen at any width.
    const Vec2 corner(background->getPositionX() + window.width / 2 - ctx.px(5) - cross.width / 2,
                      background->getPositionY() + window.height / 2 - ctx.px(5) - cross.height / 2);
    // A button's position counts from its menu, so the menu's own position is taken off. With the
    // corner at (500, 900) and the menu at (360, 640), the button is put at (140, 260).
    if (Node* menu = crossButton->getParent()) crossButton->setPosition(corner - menu->getPosition());

    // These loaders place their nodes by the background's position, so they must come after
    // loadSmallBackground.
    loadNextPrevButton();
    loadArtifactInfo();
    loadArtifactUpgrade();
    return true;
}

// The one gate to the artifact on show. The result is null unless the index is in range and the
// entry has both its owned record and its description, so callers may use myArtifact and artifact
// without testing them again.
ArtifactData* ArtifactUpdatePanel::shown() const {
    // The negative test has to come before the cast to size_t further down, where -1 would turn
    // into a huge index.
    if (!ctx.data || index < 0 || index >= static_cast<int>(ctx.data->artifactList.size())) return nullptr;
    ArtifactData* artifact = ctx.data->artifactList[size_t(index)];
    return artifact && artifact->myArtifact && artifact->artifact ? artifact : nullptr;
}

void ArtifactUpdatePanel::loadNextPrevButton() {
    const float s = ctx.frame.scale;
    const Vec2 centre = background->getPosition();
    const float half = background->getContentSize().width * background->getScaleX() / 2;
    prevButton = createButton(AssetPaths::ArtifactList + "btn-arrow-prev.png");
    prevButton->setName("btnPrev");
    prevButton->setScale(s);
    prevButton->setCallback([this](Ref* sender) { prevCallBack(sender); });
    // Half of the arrow's width on screen. It is added on the left and taken off on the right, so
    // both arrows keep the same 40 unit margin to the window's edges.
    const float arrow = ctx.px(prevButton->getContentSize().width) / 2;
    prevButton->setPosition(centre.x - half + ctx.px(40) + arrow, centre.y + ctx.px(220));
    nextButton = createButton(AssetPaths::ArtifactList + "btn-arrow-next.png");
    nextButton->setName("btnNext");
    nextButton->setScale(s);
    nextButton->setCallback([this](Ref* sender) { nextCallBack(sender); });
    nextButton->setPosition(centre.x + half - ctx.px(40) - arrow, centre.y + ctx.px(220));
    Menu* menu = Menu::create(prevButton, nextButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 3);
    // Both buttons must exist by now, since this call uses the two pointers without a test.
    setNextPrevButton();
}

// The first entry has no previous one and the last has no next one. With three artifacts, index 0
// enables just the next arrow, index 1 both and index 2 just the previous arrow; a list of one
// disables both.
void ArtifactUpdatePanel::setNextPrevButton() {
    const int count = ctx.data ? static_cast<int>(ctx.data->artifactList.size()) : 0;
    prevButton->setEnabled(index > 0);
    nextButton->setEnabled(index < count - 1);
    // A disabled arrow is drawn dim, so the end of the list shows.
    prevButton->setOpacity(prevButton->isEnabled() ? 255 : 90);
    nextButton->setOpacity(nextButton->isEnabled() ? 255 : 90);
}

void ArtifactUpdatePanel::prevCallBack(Ref*) {
    if (index <= 0) return;
    // The index moves first, because the three calls after it read it to choose the arrows' state,
    // the texts and the price.
    index -= 1;
    setNextPrevButton();
    loadArtifactInfo();
    loadArtifactUpgrade();
}

void ArtifactUpdatePanel::nextCallBack(Ref*) {
    // The range is tested again here, apart from the arrow's enabled state, so a direct call
    // cannot step past the end either.
    if (!ctx.data || index + 1 >= static_cast<int>(ctx.data->artifactList.size())) return;
    index += 1;
    setNextPrevButton();
    loadArtifactInfo();
    loadArtifactUpgrade();
}

void ArtifactUpdatePanel::loadArtifactInfo() {
    ArtifactData* artifact = shown();
    if (!artifact) return;
    const float s = ctx.frame.scale;
    const Vec2 centre = background->getPosition();
    // Removing the node also drops the old level label inside it. The levelLabel pointer is
    // therefore set anew further down, before loadReward takes its position from it.
    if (infoNode) infoNode->removeFromParentAndCleanup(true);
    infoNode = Node::create();
    infoNode->setName("nodeArtifactInfo");
    addChild(infoNode, 2);

    const int level = artifact->myArtifact->myArtifactLevel;
    Sprite* icon = Sprite::create(artifactIconPath(artifact->myArtifact->artifactId, level));
    icon->setName("imgArtifactIcon");
    icon->setScale(s);
    icon->setPosition(centre.x, centre.y + ctx.px(240));
    infoNode->addChild(icon);

    Label* name = createLabel(artifact->artifact->artifactName, ctx.px(30));
    name->setName("lblArtifactName");
    name->setTextColor(Color4B::WHITE);
    name->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    name->setPosition(centre.x, centre.y + ctx.px(30));
    infoNode->addChild(name);

    levelLabel = createLabel("Level " + std::to_string(level), ctx.px(25));
    levelLabel->setName("lblUpgradeLevel");
    levelLabel->setTextColor(Color4B::WHITE);
    levelLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    levelLabel->setPosition(centre.x, name->getPositionY() - ctx.px(30));
    infoNode->addChild(levelLabel);
    // The bonus lines hang in a node of their own beside infoNode, so they do not vanish with it
    // and have to be rebuilt by this call.
    loadReward();
}

// Can run alone after an upgrade, as long as loadArtifactInfo has made the level label that the
// lines are placed under. Without a row for the current level the old lines still go, and the node
// stays empty.
void ArtifactUpdatePanel::loadReward() {
    ArtifactData* artifact = shown();
    if (!artifact || !levelLabel) return;
    if (rewardNode) rewardNode->removeFromParentAndCleanup(true);
    rewardNode = Node::create();
    rewardNode->setName("nodeReward");
    addChild(rewardNode, 2);
    const DBArtifactSingle* row = artifact->currentLevelRow();
    if (!row) return;
    int k = 0;
    for (const std::string& pair : textParse::split(row->effects, ";")) {
        if (pair.empty()) continue;
        Label* line = createLabel(getStringForReward(pair), ctx.px(22));
        line->setName("lblReward" + std::to_string(k));
        line->setTextColor(Color4B::WHITE);
        line->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        line->setPosition(levelLabel->getPositionX(), levelLabel->getPositionY() - ctx.px(float(50 + 30 * k)));
        rewardNode->addChild(line);
        ++k;
    }
}

std::string ArtifactUpdatePanel::getStringForReward(const std::string& pair) {
    const std::vector<std::string> parts = textParse::split(pair, ",");
    int id = 0;
    long long value = 0;
    // A pair is sound with exactly two fields, a whole number as id and a value of digits. At most
    // 17 digits are let through, which fits a long long, so stoll cannot throw for a value out of
    // range.
    const bool sound =
        parts.size() == 2 && textParse::toInt(parts[0], id) && textParse::isDigits(parts[1]) && parts[1].size() < 18;
    if (sound) value = std::stoll(parts[1]);
    if (!sound || id < 301 || id > 325) {
        // The raw fields are shown instead of a text, so bad data stays visible and does not index
        // past the table. "400,5" becomes "400", four spaces and "5".
        const std::string first = parts.empty() ? pair : parts[0];
        return first + "    " + (parts.size() > 1 ? parts[1] : std::string());
    }
    const std::string text = kEffectTexts[id - 301];
    // For "306,5" this is true and the index is 5, which gives "5% Power Upgrade Cost Reduce" with
    // no sign in front.
    const bool discount = id >= 306 && id <= 310;
    return (discount ? "" : "+") + std::to_string(value) + text;
}

void ArtifactUpdatePanel::loadArtifactUpgrade() {
    ArtifactData* artifact = shown();
    if (!artifact) return;
    const float s = ctx.frame.scale;
    if (upgradeNode) upgradeNode->removeFromParentAndCleanup(true);
    upgradeNode = Node::create();
    upgradeNode->setName("nodeUpgrade");
    addChild(upgradeNode, 3);
    // The old label went with the removed node. The pointer stays null when the max button is
    // built, and upgradeCallBack tests it before it writes a price.
    priceLabel = nullptr;

    const BigNumber price = artifact->getUpdatePrice();
    const bool top = isMax(price);
    MenuItemSprite* button =
        createButton(AssetPaths::ArtifactList + (top ? "btn-artifect-max.png" : "btn-artifect-upgrade.png"));
    button->setName(top ? "btnArtifactMax" : "btnArtifactUpgrade");
    button->setScale(s);
    // The unscaled size is right for the children, which are placed in the button's own space and
    // scaled along with it. That is why 24 and 30 are used below without ctx.px.
    const Size box = button->getContentSize();
    const float bottom = background->getPositionY() - background->getContentSize().height * background->getScaleY() / 2;
    button->setPosition(background->getPositionX(), bottom + ctx.px(20) + ctx.px(box.height) / 2);
    Label* caption = createLabelWithBold(top ? "MAX" : "UPGRADE", 24);
    caption->setName("lbl");
    caption->setTextColor(Color4B::WHITE);
    // White alone is too faint on the light green button.
    ui::outlineForReading(caption, ctx.frame);
    caption->setPosition(box.width / 2, box.height - 24);
    button->addChild(caption, 1);
    if (!top) {
        // Just the upgrade button gets a callback; the max button is left without one.
        button->setCallback([this](Ref* sender) { upgradeCallBack(sender); });
        Sprite* icon = Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kPrestige) + ".png");
        icon->setName("btnScoreBarBack");
        icon->setScale(0.7f);
        priceLabel = createLabel(CC::getAbbreviationForValue(price), 30);
        priceLabel->setName("lblAmountResource");
        priceLabel->setTextColor(Color4B::WHITE);
        ui::outlineForReading(priceLabel, ctx.frame);
        priceLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        // Icon, a gap of 6 and price are centred as one group. With a 70 wide icon and a 64 wide
        // price the total is 140, so the icon's centre is 35 left of the middle and the price
        // starts 6 right of it.
        const float iconWidth = icon->getContentSize().width * 0.7f;
        const float total = iconWidth + 6 + priceLabel->getContentSize().width;
        icon->setPosition(box.width / 2 - total / 2 + iconWidth / 2, 30);
        priceLabel->setPosition(box.width / 2 - total / 2 + iconWidth + 6, 30);
        button->addChild(icon, 1);
        button->addChild(priceLabel, 1);
    } else {
        caption->setPosition(box.width / 2, box.height / 2);
    }
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    upgradeNode->addChild(menu);
}

// Rebuilds the texts and the button from the data as it stands now; the index and the arrows are
// left alone.
void ArtifactUpdatePanel::showSavedValues() {
    loadArtifactInfo();
    loadArtifactUpgrade();
}

// Works in a fixed order: price, top level, wallet, then the opener's callback. Nothing on screen
// changes until that callback reports true.
void ArtifactUpdatePanel::upgradeCallBack(Ref*) {
    ArtifactData* artifact = shown();
    if (!artifact) return;
    const BigNumber price = artifact->getUpdatePrice();
    if (isMax(price)) return;
    if (!Resources::sharedManager()->checkResourceAvailable(resource::kPrestige, price, true)) return;
    // An empty callback counts as a refusal. Raising the level is left to the callback, so the
    // level and price read after it are the new ones.
    const bool upgraded = upgrade && upgrade(index);
    if (!upgraded) return;
    // The level is passed on to the icon's path, and at multiples of five the whole info is
    // rebuilt, icon included. Going from 9 to 10 does so, while 10 to 11 changes just the level
    // text and the bonus lines.
    const int level = artifact->myArtifact->myArtifactLevel;
    if (level % 5 == 0) {
        loadArtifactInfo();
    } else {
        levelLabel->setString("Level " + std::to_string(level));
        loadReward();
    }
    // The price is asked for again because it belongs to the new level. If that level is the top
    // one, the button itself has to be swapped for the max button; otherwise a new text is enough.
    const BigNumber next = artifact->getUpdatePrice();
    if (isMax(next) || !priceLabel) {
        loadArtifactUpgrade();
    } else {
        priceLabel->setString(CC::getAbbreviationForValue(next));
    }
}
