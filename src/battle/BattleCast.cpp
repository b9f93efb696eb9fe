#include "battle/BattleCast.h"

#include <algorithm>
#include <string>

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "numbers/ClickerCalculation.h"

namespace {
// The room between the hero's pose and a wide opponent's, in design units.
constexpr float kHeroGap = 8;
// The design width of the narrowest window the battle is laid out for (a
// phone of 9:16 or taller); wider windows have more design units across.
constexpr float kNarrowestDesignWidth = 640;
}  // namespace

void BattleCast::loadHero() {
    heroContainer_ = engine::Node::create();
    view_.host->addChild(heroContainer_, 10);
    hero_ = SpineObject::create(view_.ctx, AssetPaths::Hero + "p1001a", 0.5f);
    if (hero_) {
        hero_->setName("hero");
        hero_->setPosition(view_.W / 2 - view_.px(160), view_.H / 2 - view_.px(60));
        heroContainer_->addChild(hero_, 2);
        // As far as it reaches while it waits for a tap (its idles sway);
        // an attack reaches into the opponent, as a strike does.
        heroRight_ = reachBox(hero_, {"idle1", "idle2", "idle3", "idle4", "standing"}).getMaxX();
        SpineObject* self = hero_;
        hero_->setCompleteListener([this, self](engine::TrackEntry*) {
            if (onAnimationComplete) onAnimationComplete(self);
        });
    }
}

void BattleCast::startHeroAnimation() {
    if (heroState_ == kHeroRunning) return;
    heroState_ = kHeroIdle;
    if (!hero_) return;
    if (ClickerCalculation::isNumberZero(view_.ctx.wallet->storedAmount(resource::kDps)))
        hero_->startAnimation(SpineObject::getAnimationName(17), false);
    else hero_->startAnimation("idle" + std::to_string(idleLevel_), false);
}

void BattleCast::heroAttacks(int animationIndex) {
    if (!hero_) return;
    hero_->stopAllActions();
    heroState_ = kHeroAttacking;
    hero_->startAnimation("attack" + std::to_string(animationIndex), false);
}

void BattleCast::opponentTakesTap() {
    if (opponent_) opponent_->startAnimation("hit2", false);
}

void BattleCast::opponentHit(bool dpsIsZero) {
    if (opponent_) opponent_->startAnimation(dpsIsZero ? "idle" : "hit", false);
}

void BattleCast::opponentDies() {
    opponentState_ = kOpponentDying;
    if (opponent_) opponent_->startAnimation(SpineObject::getAnimationName(14), false);
}

void BattleCast::forgetOpponents() {
    opponentContainer_ = nullptr;
    opponent_ = nullptr;
    nextOpponentContainer_ = nullptr;
    nextOpponent_ = nullptr;
}

void BattleCast::loadOpponent() {
    if (opponentContainer_) {
        if (opponent_ && opponent_->getSkeleton()) opponent_->getSkeleton()->stopAllActions();
        opponentState_ = 0;
        opponentContainer_->removeFromParentAndCleanup(true);
        opponentContainer_ = nullptr;
        opponent_ = nullptr;
    }
    engine::Node* stage = stage_.container();
    if (!stage) return;
    const float W = view_.W, H = view_.H;
    opponentContainer_ = engine::Node::create();
    opponentContainer_->setContentSize(engine::Size(W, H));
    stage->addChild(opponentContainer_);

    const auto& list = *position_.zone->opponentList;
    const int n = int(list.size());
    const int index = position_.opponentIndex;
    int slot = index;
    // The farmed opponent looks different each time, but never like the boss:
    // the player must see they are not fighting it.
    if (n > 1 && index == n - 2 && !position_.bossMode) {
        slot = int(engine::Random::getInstance()->next() % uint32_t(n - 1));
    }
    currentOpponentId_ = (slot >= 0 && slot < n && list[slot]) ? list[slot]->opponentId : 0;

    opponent_ =
        SpineObject::create(view_.ctx, AssetPaths::Opponent + "p" + std::to_string(currentOpponentId_) + "a", 0.3f);
    if (opponent_) {
        opponent_->setName("opponent");
        opponentContainer_->addChild(opponent_, 2);
        SpineObject* self = opponent_;
        opponent_->setCompleteListener([this, self](engine::TrackEntry*) {
            if (onAnimationComplete) onAnimationComplete(self);
        });
        opponentState_ = kOpponentAlive;
        opponent_->startAnimation(SpineObject::getAnimationName(13), false);
    }
    opponentContainer_->setPosition(fightingPlace(opponent_));
}

engine::Vec2 BattleCast::fightingPlace(SpineObject* character) const {
    // Half the container's size (the window's) is the usual place's origin.
    engine::Vec2 place(view_.W / 2 - view_.px(20), view_.H / 2 + view_.px(30));
    // As far left as it leans while it stands in the fight: its flinch under
    // the heroes' damage leans towards the hero. The flinch at a tap answers
    // the hero's strike, which reaches into it anyway.
    const engine::Rect box = reachBox(character, {"hit", "idle"});
    if (heroRight_ > 0 && box.size.width > 0)
        place.x = std::max(place.x, heroRight_ + view_.px(kHeroGap) - box.getMinX());
    return place;
}

void BattleCast::loadNextOpponent() {
    if (nextOpponentContainer_) {
        nextOpponentContainer_->removeFromParentAndCleanup(true);
        nextOpponentContainer_ = nullptr;
        nextOpponent_ = nullptr;
    }
    engine::Node* stage = stage_.container();
    if (position_.isBossOpponent() || !stage) {
        if (onReady) onReady();
        return;
    }
    const float W = view_.W, H = view_.H;
    const auto& list = *position_.zone->opponentList;
    const int next = position_.opponentIndex + 1;
    const int id = (next >= 0 && next < int(list.size()) && list[next]) ? list[next]->opponentId : 0;

    nextOpponentContainer_ = engine::Node::create();
    nextOpponentContainer_->setContentSize(engine::Size(W, H));
    stage->addChild(nextOpponentContainer_);
    nextOpponent_ = SpineObject::create(view_.ctx, AssetPaths::Opponent + "p" + std::to_string(id) + "a", 0.3f);
    if (nextOpponent_) {
        nextOpponent_->setName("nextOpponent");
        nextOpponentContainer_->addChild(nextOpponent_, 2);
        nextOpponent_->startAnimation(SpineObject::getAnimationName(1), true);
        if (nextOpponent_->getSkeleton()) nextOpponent_->getSkeleton()->update(0);  // the idle pose, to measure
    }
    // It waits on the fighting ground at the right edge, wholly on screen and
    // clear of the current opponent: up on the next tile, which lies beyond
    // the right edge, it hung half outside the window in mid-sky (under the
    // fight button after a lost boss). Shrunk when the room is narrower than it.
    const engine::Rect box = localBox(nextOpponent_);
    const float ground = H / 2 + view_.px(30);
    const float currentRight =
        opponentContainer_ ? opponentContainer_->getPositionX() + localBox(opponent_).getMaxX() : W / 2;
    // The margins leave room for the idle loop, which sways past its first pose.
    // The shrink is measured in the narrowest column the game lays out for,
    // centred on the window: a wider window (more design units across) leaves
    // more room, and the waiting opponent would be drawn larger there than on
    // the others.
    const float edge = W - view_.px(16);
    const float columnEdge = std::min(W, W / 2 + view_.px(kNarrowestDesignWidth / 2)) - view_.px(16);
    const float room = columnEdge - (currentRight + view_.px(12));
    const float fit = box.size.width > room && box.size.width > 0 ? std::max(0.4f, room / box.size.width) : 1.0f;
    nextOpponentContainer_->setScale(fit);
    const engine::Vec2 place(edge - box.getMaxX() * fit, ground);
    nextOpponentContainer_->setPosition(place);
    nextOpponentContainer_->runAction(engine::Sequence::create(engine::MoveTo::create(nextOpponentMoveTime_, place),
                                                               engine::CallFunc::create([this] {
                                                                   if (onReady) onReady();
                                                               }),
                                                               nullptr));
}

engine::Rect BattleCast::localBox(SpineObject* character) {
    if (!character || !character->getSkeleton()) return engine::Rect();
    engine::SkeletonAnimation* skeleton = character->getSkeleton();
    return skeleton->getNodeToParentTransform()
        .then(character->getNodeToParentTransform())
        .applyToRect(skeleton->getPoseBounds());
}

engine::Rect BattleCast::reachBox(SpineObject* character, std::initializer_list<const char*> animations) {
    if (!character) return engine::Rect();
    return character->getNodeToParentTransform().applyToRect(character->boundsOver(animations));
}

engine::Rect BattleCast::opponentBox() const {
    if (!opponentContainer_ || !opponent_) return engine::Rect();
    return opponentContainer_->getNodeToWorldTransform().applyToRect(localBox(opponent_));
}

void BattleCast::nextFighterAnimation(bool run) {
    heroState_ = kHeroRunning;
    if (hero_) hero_->startAnimation(SpineObject::getAnimationName(18), false);

    if (!run || !nextOpponentContainer_) {
        loadOpponent();
        loadNextOpponent();
        return;
    }
    if (opponentContainer_) opponentContainer_->setVisible(false);
    // Walks to where it will fight (a boss stands further right than the others).
    const engine::Vec2 target = fightingPlace(nextOpponent_);
    engine::Node* waiting = nextOpponentContainer_;
    waiting->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(nextOpponentMoveTime_, target),
                                                       engine::ScaleTo::create(nextOpponentMoveTime_, 1.0f), nullptr),
                                 engine::CallFunc::create([this, waiting] {
                                     if (waiting != nextOpponentContainer_) return;
                                     engine::RefPtr<engine::Node> keep(waiting);
                                     waiting->removeFromParentAndCleanup(true);
                                     nextOpponentContainer_ = nullptr;
                                     nextOpponent_ = nullptr;
                                     loadOpponent();
                                     loadNextOpponent();
                                     // The hero has run up to the opponent now standing
                                     // before it: running on, its stride crossed it.
                                     if (heroState_ == kHeroRunning) {
                                         heroState_ = kHeroIdle;
                                         startHeroAnimation();
                                         // In its idle pose in this very frame.
                                         if (hero_ && hero_->getSkeleton()) hero_->getSkeleton()->update(0);
                                     }
                                 }),
                                 nullptr));
}
