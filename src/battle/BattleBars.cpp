/*
 * Builds three battle readouts as nodes under the view's host and refreshes them in place. Each
 * class has a load method that creates its nodes and keeps raw pointers to them, and lighter
 * methods that change only text, visibility, scale or percentage through those pointers. A refresh
 * therefore shows nothing until its load has run. Positions and sizes are given in design units
 * and converted through the view, except inside the coin plate. The host draws the zone bar at 3,
 * the hit points at 5 and the coin plate at 10.
 */
#include "battle/BattleBars.h"

#include <string>

#include "battle/BattlePosition.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Actions.h"
#include "engine/Assert.h"
#include "numbers/ClickerCalculation.h"
#include "ui/Widgets.h"

namespace {

using CC = ClickerCalculation;

// Sets a label's text only when it changes (a new text is measured again).
void setText(engine::Label* label, const std::string& text) {
    // A null label is skipped, so refreshing a readout before it is loaded does nothing.
    if (label && label->getString() != text) label->setString(text);
}

}  // namespace

// ---------------------------------------------------------------- zone progress

void ZoneProgressBar::loadTopInfo(const BattlePosition& position) {
    engine::Node* host = view_.host;
    if (node_ && node_->getParent() == host) {
        for (engine::Sprite* marker : activeMarkers_)
            if (marker->getParent() == node_) marker->removeFromParentAndCleanup(true);
        for (engine::Sprite* marker : completeMarkers_)
            if (marker->getParent() == node_) marker->removeFromParentAndCleanup(true);
        node_->removeFromParentAndCleanup(true);
    }
    const float scale = view_.scale();
    // The node sits at the window's centre, so the coordinates of its children below are offsets
    // from there and may be negative.
    node_ = engine::Node::create();
    node_->setPosition(view_.W / 2, view_.H / 2);
    host->addChild(node_, 3);

    // Laid out from the bar's left end, 200 design units left of the centre.
    auto* badge = engine::Sprite::create(AssetPaths::TopBar + "bg-current-stage.png");
    badge->setScale(scale);
    const float badgeWidth = view_.px(badge->getContentSize().width);
    // In design units, a badge 60 wide gets 5 + 30 - 200 = -165 as its centre, which puts its left
    // edge at -195.
    const float badgeX = view_.px(5) + badgeWidth / 2 - view_.px(200);
    const float y = view_.safeHeight / 2 - view_.px(50);
    badge->setPosition(badgeX, y);
    node_->addChild(badge);
    currentZoneLabel_ = ui::createLabel(std::to_string(position.zone->zoneId), view_.px(30));
    currentZoneLabel_->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(currentZoneLabel_, view_.ctx.frame);  // white on the gold medal
    currentZoneLabel_->setPosition(badgeX, y);
    currentZoneLabel_->setName("currentZone");
    node_->addChild(currentZoneLabel_, 1);

    // Pointers to the previous zone's markers must go before new ones are added, or the count
    // check after the loop fails and updateTopInfo would touch removed sprites.
    activeMarkers_.clear();
    completeMarkers_.clear();
    // The next zone's badge is placed after whatever these describe. They start at the current
    // badge, so a zone without slots still gets its two badges side by side.
    float lastX = badgeX, lastWidth = badgeWidth;
    const int slots = position.opponentCount();
    for (int i = 0; i < slots; ++i) {
        auto* slot = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress.png");
        slot->setScale(scale);
        const float slotWidth = view_.px(slot->getContentSize().width);
        // Centres step by one slot width plus a gap of 10. With the badge at -165 and 60 wide and
        // slots 40 wide, the first is at -165 + 30 + 10 + 20 = -105 and the second at -55.
        const float x = badgeX + badgeWidth / 2 + view_.px(10) + slotWidth / 2 + i * (slotWidth + view_.px(10));
        slot->setPosition(x, y);
        node_->addChild(slot);

        auto* active = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress-active.png");
        active->setScale(scale);
        active->setPosition(x, y);
        // Above the complete marker: after a lost boss the farmed slot shows
        // both, and the current one must stay in sight.
        node_->addChild(active, 2);
        activeMarkers_.push_back(active);

        auto* complete = engine::Sprite::create(AssetPaths::TopBar + "bg-level-progress-complete.png");
        complete->setScale(scale);
        complete->setPosition(x, y);
        node_->addChild(complete, 1);
        completeMarkers_.push_back(complete);

        lastX = x;
        lastWidth = slotWidth;
    }
    TB_ASSERT(int(activeMarkers_.size()) == slots, "one progress slot per opponent of the zone");

    auto* nextBadge = engine::Sprite::create(AssetPaths::TopBar + "bg-next-stage.png");
    nextBadge->setScale(scale);
    const float nextX = lastX + lastWidth / 2 + view_.px(10) + view_.px(nextBadge->getContentSize().width) / 2;
    nextBadge->setPosition(nextX, y);
    node_->addChild(nextBadge);
    nextZoneLabel_ = ui::createLabel(std::to_string(position.zone->zoneId + 1), view_.px(30));
    nextZoneLabel_->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(nextZoneLabel_, view_.ctx.frame);
    nextZoneLabel_->setPosition(nextX, y);
    nextZoneLabel_->setName("nextZone");
    node_->addChild(nextZoneLabel_, 1);

    // Both markers now exist for every slot, and this call decides which of them show and at what
    // size.
    updateTopInfo(position);
}

void ZoneProgressBar::updateTopInfo(const BattlePosition& position) {
    setText(currentZoneLabel_, std::to_string(position.zone->zoneId));
    // The count comes from the markers built by the last loadTopInfo, not from the position, so a
    // zone with another number of opponents needs loadTopInfo first.
    const int count = int(activeMarkers_.size());
    // One slot per opponent of the zone, each with both markers.
    TB_ASSERT(completeMarkers_.size() == activeMarkers_.size(), "each progress slot has its two markers");
    const int index = position.opponentIndex;
    for (int i = 0; i < count; ++i) {
        // At index 2 outside boss mode, slots 0 to 2 are complete and slot 2 also shows the active
        // marker. In boss mode only 0 and 1 are complete, and slot 2 has the active marker alone
        // at full size.
        const bool complete = i < index || (i == index && !position.bossMode);
        completeMarkers_[i]->setVisible(complete);
        activeMarkers_[i]->setVisible(i == index);
        // Over a complete marker the current one is drawn smaller, so the
        // complete one rims it: the slot reads as done and farmed.
        activeMarkers_[i]->setScale(complete ? view_.px(0.6f) : view_.scale());
    }
    setText(nextZoneLabel_, std::to_string(position.zone->zoneId + 1));
}

// ---------------------------------------------------------------- coin plate

void CoinPlate::loadScoreBar() {
    plate_ = engine::Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
    plate_->setScale(view_.scale());
    plate_->setPosition(view_.W / 2 - view_.px(60), view_.safeTop - view_.px(180));
    plate_->setName("coinPlate");
    view_.host->addChild(plate_, 10);

    // The amount is a child of the plate, laid out in the plate's own units.
    const engine::Size icon = plate_->getContentSize();
    // The font size is not passed through px because the plate's own scale already applies to its
    // children, which also makes the text pulse with the plate.
    label_ = ui::createLabel(CC::getAbbreviationForValue(view_.ctx.wallet->amountOfResource(resource::kCoins)), 40);
    label_->setDimensions(200, icon.height);
    label_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    label_->setColor(engine::Color3B::YELLOW);
    ui::outlineForReading(label_, view_.ctx.frame);  // yellow on a sky that is pale in some zones
    // The box is 200 wide and placed by its centre, so adding 100 starts the text at the icon's
    // right edge: an 80 wide icon gives a box from 80 to 280.
    label_->setPosition(icon.width + 100, icon.height / 2);
    label_->setName("coins");
    plate_->addChild(label_, 10);
}

void CoinPlate::updateScoreBar() {
    if (!plate_) return;
    const float scale = view_.scale();
    // A pulse may still be running. Stopping it and restoring the scale keeps quick successive
    // gains from competing over the size or starting from a half-grown plate.
    plate_->stopAllActions();
    plate_->setScale(scale);
    // The plate grows for 0.1 s, the amount changes at the peak, then it shrinks back. The wallet
    // is read at the peak, so an interrupted pulse loses nothing: the next one shows the newest
    // total.
    plate_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, view_.px(1.2f)),
                                               engine::CallFunc::create([this] { resetScoreBar(); }),
                                               engine::ScaleTo::create(0.1f, scale), nullptr));
}

void CoinPlate::resetScoreBar() {
    setText(label_, CC::getAbbreviationForValue(view_.ctx.wallet->amountOfResource(resource::kCoins)));
}

float CoinPlate::bottom(float fallback) const {
    // Uses the unscaled content height through px rather than the current scale, so the result
    // stays steady during a pulse.
    return plate_ ? plate_->getPositionY() - view_.px(plate_->getContentSize().height) / 2 : fallback;
}

// ---------------------------------------------------------------- hit points

void HitPointBar::load(const BigNumber& hitPoints) {
    // The label and bar are descendants of the container and leave with it, so all three pointers
    // are cleared together.
    if (container_) {
        container_->removeFromParentAndCleanup(true);
        container_ = nullptr;
        label_ = nullptr;
        bar_ = nullptr;
    }
    const float scale = view_.scale();
    container_ = engine::Node::create();
    view_.host->addChild(container_, 5);

    label_ = ui::createLabel(CC::getAbbreviationForValue(hitPoints) + " HP", view_.px(25));
    label_->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(label_, view_.ctx.frame);
    label_->setDimensions(view_.px(400), view_.px(40));
    label_->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    label_->setPosition(0, 0);
    label_->setName("hitPoints");
    container_->addChild(label_, 3);

    auto* barBackground = engine::Sprite::create(AssetPaths::ClickerStore + "hp-progress-bar-background.png");
    barBackground->setScale(scale);
    barBackground->setPosition(0, 0);
    container_->addChild(barBackground, 2);

    bar_ = engine::ProgressTimer::create(engine::Sprite::create(AssetPaths::ClickerStore + "hp-progress-bar.png"));
    bar_->setType(engine::ProgressTimer::Type::BAR);
    bar_->setScale(scale);
    // Anchoring at the left with change along x only makes the bar empty towards its left end at
    // full height: at 25 percent the left quarter remains.
    bar_->setMidpoint(engine::Vec2(0, 0.5f));
    bar_->setBarChangeRate(engine::Vec2(1, 0));
    bar_->setPosition(barBackground->getPosition());
    container_->addChild(bar_, 2);
    bar_->setPercentage(CC::getPercentage(hitPoints, hitPoints));

    container_->setPosition(view_.W / 2, view_.safeTop - view_.px(120));
}

void HitPointBar::update(const BigNumber& hitPoints, const BigNumber& maxHitPoints) {
    setText(label_, CC::getAbbreviationForValue(hitPoints) + " HP");
    // Set even when the text stays the same, since two amounts can share an abbreviation and still
    // differ in percentage.
    if (bar_) bar_->setPercentage(CC::getPercentage(hitPoints, maxHitPoints));
}
