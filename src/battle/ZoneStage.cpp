// The display around the fight: background, the staircase of stage tiles
// that scrolls one step per opponent, the progress bar with one slot per
// opponent, the coin plate, the hit-point bar and the prestige message.
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Actions.h"
#include "engine/Assert.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "ui/Widgets.h"

namespace {

using CC = ClickerCalculation;

// The staircase: three tiles, the one that scrolls off the left put back on the right.
constexpr int kStageTiles = 3;

// Sets a label's text only when it changes (a new text is measured again).
void setText(engine::Label* label, const std::string& text) {
    // A null label is passed over, so the readouts may be refreshed before their labels have been
    // built.
    if (label && label->getString() != text) label->setString(text);
}

}  // namespace

// Replaces the background with the picture of the current zone. Width and height are scaled
// separately, so the picture fills the node exactly even when its proportions differ from the
// screen's. A picture without a size keeps its own scale, since the divisions would have nothing
// to divide by.
void ZoneNode::loadBackGround() {
    if (background && background->getParent() == this) background->removeFromParentAndCleanup(true);
    background = engine::Sprite::create(AssetPaths::Background + zone->zoneBackground);
    const engine::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0) {
        background->setScaleX(getContentSize().width / size.width);
        background->setScaleY(getContentSize().height / size.height);
    }
    background->setPosition(W / 2, H / 2);
    background->setName("background");
    addChild(background, 0);
}

// Builds the staircase anew for the current zone and drops whatever stood on the old one. The old
// tiles are taken off first, while their container still holds them; once the container is gone,
// the pointers in the list could no longer be followed.
void ZoneNode::loadStage() {
    for (engine::Sprite* tile : stageTiles) tile->removeFromParentAndCleanup(true);
    stageTiles.clear();
    if (stageContainer) {
        // The opponents stand in the container; they go with it.
        stageContainer->removeFromParentAndCleanup(true);
        // These four pointed at nodes inside the container just removed, so they are emptied
        // before anything can reach through them.
        opponentContainer = nullptr;
        opponent = nullptr;
        nextOpponentContainer = nullptr;
        nextOpponent = nullptr;
    }
    // A scroll cut short by the rebuild will not count itself down to the end. Without this reset
    // stageMoving could stay true, and updateStageLocation would then turn away every later step.
    stageMoving = false;
    movesPending = 0;

    stageImage = zone->zoneStage;
    stageContainer = engine::Node::create();
    addChild(stageContainer, 2);

    for (int i = 0; i < kStageTiles; ++i) {
        auto* tile = engine::Sprite::create(AssetPaths::Stage + stageImage);
        const float width = tile->getContentSize().width;
        // Each tile is made as wide as the screen. For a screen 750 wide and a picture 1000 wide
        // the scale is 0.75, so stepX is 750 and stepY is 277.5. The tile centres then stand at x
        // 375, 1125 and 1875, each 277.5 higher than the one before.
        const float tileScale = width > 0 ? W / width : 1.0f;
        tile->setScale(tileScale);
        stepY = 370 * tileScale;
        stepX = W;
        tile->setPosition(W / 2 + i * width * tileScale, H / 2 + i * stepY);
        stageContainer->addChild(tile);
        stageTiles.push_back(tile);
    }
}

// Scrolls the staircase one step left and down, which looks like the hero climbing. A call made
// while a step is still running is dropped, not queued. The count and the flag are set before the
// moves start, because each tile's move ends in resetStageLocation, which relies on both.
void ZoneNode::updateStageLocation() {
    if (stageMoving) return;
    movesPending = int(stageTiles.size());
    stageMoving = true;
    for (engine::Sprite* tile : stageTiles) {
        tile->runAction(engine::Sequence::create(engine::MoveBy::create(stageMoveTime, engine::Vec2(-stepX, -stepY)),
                                                 engine::CallFunc::create([this] { resetStageLocation(); }), nullptr));
    }
}

// Runs once per tile as its move ends. The count goes from 3 to 2 to 1 and returns early; only the
// last call goes on, so the positions are compared when all the tiles have come to rest.
void ZoneNode::resetStageLocation() {
    movesPending -= 1;
    if (movesPending > 0) return;
    // A tile that left on the left goes to the far right, past the others.
    TB_ASSERT(stageTiles.size() == size_t(kStageTiles), "the staircase has its three tiles");
    for (engine::Sprite* tile : stageTiles) {
        const float halfWidth = tile->getScale() * tile->getContentSize().width / 2;
        // With tiles 750 wide, the first one stands at x -375 after one step, just off the screen
        // but not past the limit, so it stays. The next step takes it to -1125, and adding three
        // steps puts it at 1125, right of the tile on screen. The same three steps in height keep
        // it on the line of the stairs.
        if (tile->getPositionX() < -halfWidth) {
            tile->setPosition(tile->getPositionX() + kStageTiles * stepX, tile->getPositionY() + kStageTiles * stepY);
        }
    }
    stageMoving = false;
}

// Builds the whole progress bar again, since the number of slots depends on the zone's opponents.
// Everything hangs on a node at the middle of the screen, so the positions below are offsets from
// that middle.
void ZoneNode::loadTopInfo() {
    if (topBarNode && topBarNode->getParent() == this) {
        for (engine::Sprite* marker : activeMarkers)
            if (marker->getParent() == topBarNode) marker->removeFromParentAndCleanup(true);
        for (engine::Sprite* marker : completeMarkers)
            if (marker->getParent() == topBarNode) marker->removeFromParentAndCleanup(true);
        topBarNode->removeFromParentAndCleanup(true);
    }
    topBarNode = engine::Node::create();
    topBarNode->setPosition(W / 2, H / 2);
    addChild(topBarNode, 3);

    auto* badge = engine::Sprite::create(AssetPaths::TopBar + "bg-current-stage.png");
    badge->setScale(s);
    const float badgeWidth = badge->getContentSize().width * s;
    // This puts the badge's left edge 195 design units left of the middle. With s at 1 and a badge
    // 80 wide, its centre is at -155.
    const float badgeX = 5 * s + badgeWidth / 2 - 200 * s;
    const float y = safeHeight / 2 - 50 * s;
    badge->setPosition(badgeX, y);
    topBarNode->addChild(badge);
    currentZoneLabel = ui::createLabel(std::to_string(zone->zoneId), 30 * s);
    currentZoneLabel->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(currentZoneLabel);  // white on the gold medal
    currentZoneLabel->setPosition(badgeX, y);
    currentZoneLabel->setName("currentZone");
    topBarNode->addChild(currentZoneLabel, 1);

    activeMarkers.clear();
    completeMarkers.clear();
    // Starting from the badge lets the next zone's badge follow it directly when the zone has no
    // opponents.
    float lastX = badgeX, lastWidth = badgeWidth;
    const int slots = int(zone->opponentList->size());
    for (int i = 0; i < slots; ++i) {
        auto* slot = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress.png");
        slot->setScale(s);
        const float slotWidth = slot->getContentSize().width * s;
        // Gaps are 10 design units wide. With s at 1, a badge 80 wide centred at -155 and slots 40
        // wide, the slots stand at -85, -35, 15 and so on.
        const float x = badgeX + badgeWidth / 2 + 10 * s + slotWidth / 2 + i * (slotWidth + 10 * s);
        slot->setPosition(x, y);
        topBarNode->addChild(slot);

        auto* active = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress-active.png");
        active->setScale(s);
        active->setPosition(x, y);
        // Above the complete marker: after a lost boss the farmed slot shows
        // both, and the current one must stay in sight.
        topBarNode->addChild(active, 2);
        activeMarkers.push_back(active);

        auto* complete = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress-complete.png");
        complete->setScale(s);
        complete->setPosition(x, y);
        topBarNode->addChild(complete, 1);
        completeMarkers.push_back(complete);

        lastX = x;
        lastWidth = slotWidth;
    }

    auto* nextBadge = engine::Sprite::create(AssetPaths::TopBar + "bg-next-stage.png");
    nextBadge->setScale(s);
    const float nextX = lastX + lastWidth / 2 + 10 * s + nextBadge->getContentSize().width * s / 2;
    nextBadge->setPosition(nextX, y);
    topBarNode->addChild(nextBadge);
    nextZoneLabel = ui::createLabel(std::to_string(zone->zoneId + 1), 30 * s);
    nextZoneLabel->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(nextZoneLabel);
    nextZoneLabel->setPosition(nextX, y);
    nextZoneLabel->setName("nextZone");
    topBarNode->addChild(nextZoneLabel, 1);

    // Both markers of every slot have been added visible and at full size; this call leaves only
    // those that fit the current position.
    updateTopInfo();
}

void ZoneNode::updateTopInfo() {
    setText(currentZoneLabel, std::to_string(zone->zoneId));
    const int count = int(activeMarkers.size());
    // One slot per opponent of the zone, each with both markers.
    TB_ASSERT(completeMarkers.size() == activeMarkers.size(), "each progress slot has its two markers");
    for (int i = 0; i < count; ++i) {
        // With opponentIndex 2 in boss mode, slots 0 and 1 are complete and slot 2 is only
        // current. Outside boss mode slot 2 counts as complete as well.
        const bool complete = i < opponentIndex || (i == opponentIndex && !bossMode);
        completeMarkers[i]->setVisible(complete);
        activeMarkers[i]->setVisible(i == opponentIndex);
        // Over a complete marker the current one is drawn smaller, so the
        // complete one rims it: the slot reads as done and farmed.
        activeMarkers[i]->setScale(complete ? 0.6f * s : s);
    }
    setText(nextZoneLabel, std::to_string(zone->zoneId + 1));
}

void ZoneNode::loadScoreBar() {
    coinPlate = engine::Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
    coinPlate->setScale(s);
    coinPlate->setPosition(W / 2 - 60 * s, safeTop - 180 * s);
    coinPlate->setName("coinPlate");
    addChild(coinPlate, 10);

    const engine::Size icon = coinPlate->getContentSize();
    // The label is a child of the plate and takes on its scale, so its size and place are given
    // without s. It also grows along with the plate in updateScoreBar.
    coinLabel = ui::createLabel(
        CC::getAbbreviationForValue(Resources::sharedManager()->amountOfResource(resource::kCoins)), 40);
    coinLabel->setDimensions(200, icon.height);
    coinLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    coinLabel->setColor(engine::Color3B::YELLOW);
    ui::outlineForReading(coinLabel);  // yellow on a sky that is pale in some zones
    // The label is 200 wide, so a centre 100 past the icon makes the left-aligned text begin at
    // the icon's edge.
    coinLabel->setPosition(icon.width + 100, icon.height / 2);
    coinLabel->setName("coins");
    coinPlate->addChild(coinLabel, 10);
}

// Makes the plate swell and shrink back, changing the number at the peak. A pulse still running is
// stopped and the scale put back first, so that quick earnings neither stack their actions nor
// start from a half-grown plate.
void ZoneNode::updateScoreBar() {
    if (!coinPlate) return;
    coinPlate->stopAllActions();
    coinPlate->setScale(s);
    coinPlate->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f * s),
                                                  engine::CallFunc::create([this] { resetScoreBar(); }),
                                                  engine::ScaleTo::create(0.1f, s), nullptr));
}

// Reads the wallet when the pulse reaches its peak, so the text shows the amount held at that
// moment, not the one at the time of the call.
void ZoneNode::resetScoreBar() {
    setText(coinLabel, CC::getAbbreviationForValue(Resources::sharedManager()->amountOfResource(resource::kCoins)));
}

// Gives the current opponent full hit points and builds its bar. The zone, opponentIndex and the
// boss state must already be those of the new opponent, since the maximum is looked up from them.
void ZoneNode::loadOpponentHealth() {
    if (hpContainer) {
        hpContainer->removeFromParentAndCleanup(true);
        hpContainer = nullptr;
        hpLabel = nullptr;
        hpBar = nullptr;
    }
    maxHitPoints = DBZone::getZoneHp(zone->zoneId, opponentIndex, isBossOpponent());
    hitPoints = maxHitPoints;

    hpContainer = engine::Node::create();
    addChild(hpContainer, 5);

    hpLabel = ui::createLabel(CC::getAbbreviationForValue(hitPoints) + " HP", 25 * s);
    hpLabel->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(hpLabel);
    hpLabel->setDimensions(400 * s, 40 * s);
    hpLabel->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    hpLabel->setPosition(0, 0);
    hpLabel->setName("hitPoints");
    hpContainer->addChild(hpLabel, 3);

    auto* barBackground = engine::Sprite::create(AssetPaths::ClickerStore + "hp-progress-bar-background.png");
    barBackground->setScale(s);
    barBackground->setPosition(0, 0);
    hpContainer->addChild(barBackground, 2);

    hpBar = engine::ProgressTimer::create(engine::Sprite::create(AssetPaths::ClickerStore + "hp-progress-bar.png"));
    hpBar->setType(engine::ProgressTimer::Type::BAR);
    hpBar->setScale(s);
    // The fill is held at its left edge and changes in width only, so the bar empties from right
    // to left.
    hpBar->setMidpoint(engine::Vec2(0, 0.5f));
    hpBar->setBarChangeRate(engine::Vec2(1, 0));
    hpBar->setPosition(barBackground->getPosition());
    // The fill shares the background's z-order and lies over it because it is added later; the
    // label's higher order keeps the text above both.
    hpContainer->addChild(hpBar, 2);
    setHPProgressBarPercentage();

    hpContainer->setPosition(W / 2, safeTop - 120 * s);
}

// Only draws hitPoints as it stands, so damage has to be taken off before this call.
void ZoneNode::updateOpponentHealth() {
    setText(hpLabel, CC::getAbbreviationForValue(hitPoints) + " HP");
    setHPProgressBarPercentage();
}

void ZoneNode::setHPProgressBarPercentage() {
    if (hpBar) hpBar->setPercentage(CC::getPercentage(hitPoints, maxHitPoints));
}

// Shows the pending prestige reward as a number that drifts for 0.8 seconds and then removes
// itself, which is why no member keeps the label.
void ZoneNode::loadHeroSoulAlert() {
    GameApp* app = GameApp::sharedApplication();
    if (!app) return;
    auto* label = ui::createLabel(CC::getAbbreviationForValue(app->pendingPrestigeReward), 60 * s);
    label->setDimensions(W, 100 * s);
    label->setColor(engine::Color3B::RED);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setPosition(W / 2, H / 2 + 80 * s);
    addChild(label, 5);
    label->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, floatingNumberEnd()),
                                              engine::RemoveSelf::create(), nullptr));
    // Emptied only after the label has taken its text, so that the same reward is not announced a
    // second time.
    app->pendingPrestigeReward.clear();
}
