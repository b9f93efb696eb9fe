#pragma once
// The characters on the stage: the hero, the opponent it fights and the next
// opponent waiting at the right edge, each in a container of its own, with
// the state each one's animation shows. What an ended animation means for the
// fight is the fight flow's, told through onAnimationComplete.
#include <functional>
#include <initializer_list>

#include "battle/BattlePosition.h"
#include "battle/BattleStage.h"
#include "battle/BattleView.h"
#include "engine/Types.h"

class SpineObject;

class BattleCast {
public:
    // Hero states and opponent states, as the animation codes that show them.
    static constexpr int kHeroIdle = 1, kHeroAttacking = 6, kHeroRunning = 18;
    static constexpr int kOpponentAlive = 13, kOpponentDying = 14;

    BattleCast(const BattleView& view, const BattlePosition& position, const BattleStage& stage)
        : view_(view), position_(position), stage_(stage) {}

    // Called with the character whose animation ended.
    std::function<void(SpineObject*)> onAnimationComplete;
    // The fight may take taps again (the next opponent stands in its place).
    std::function<void()> onReady;

    void loadHero();
    // The idle loop of the DPS's level, or the first pose while no hero is hired.
    void startHeroAnimation();
    void setIdleLevel(int level) { idleLevel_ = level; }
    void heroAttacks(int animationIndex);
    void heroIdle() { heroState_ = kHeroIdle; }

    // The position's opponent in the stage's container (a farmed one looks
    // like any of the zone but the boss).
    void loadOpponent();
    // The one after it, waiting at the right edge (none before the boss).
    void loadNextOpponent();
    // The hero runs; with `run` the waiting opponent walks into the fight,
    // otherwise both opponents are loaded where they stand.
    void nextFighterAnimation(bool run);
    void opponentHit(bool dpsIsZero);
    void opponentTakesTap();
    void opponentDies();
    void setOpponentState(int state) { opponentState_ = state; }
    // The stage's container went, with the opponents standing in it.
    void forgetOpponents();

    SpineObject* hero() const { return hero_; }
    SpineObject* opponent() const { return opponent_; }
    SpineObject* nextOpponent() const { return nextOpponent_; }
    int heroState() const { return heroState_; }
    int opponentState() const { return opponentState_; }
    int idleLevel() const { return idleLevel_; }
    int currentOpponentId() const { return currentOpponentId_; }
    // The opponent's pose box in the battle's coordinates; empty without one.
    engine::Rect opponentBox() const;

private:
    // A character's pose box in its container's coordinates.
    static engine::Rect localBox(SpineObject* character);
    // The box it fits in over the poses of the named animations, in its container's coordinates.
    static engine::Rect reachBox(SpineObject* character, std::initializer_list<const char*> animations);
    // Where the container of the opponent fought stands for this character: its
    // usual place, moved right as far as a wide one (a boss) needs to stand
    // clear of the hero.
    engine::Vec2 fightingPlace(SpineObject* character) const;

    const BattleView& view_;
    const BattlePosition& position_;
    const BattleStage& stage_;
    engine::Node* heroContainer_ = nullptr;
    SpineObject* hero_ = nullptr;
    float heroRight_ = 0;  // the right edge of the hero's idle poses; 0 unmeasured
    engine::Node* opponentContainer_ = nullptr;
    SpineObject* opponent_ = nullptr;
    engine::Node* nextOpponentContainer_ = nullptr;
    SpineObject* nextOpponent_ = nullptr;
    int heroState_ = 0;
    int opponentState_ = 0;
    int idleLevel_ = 1;
    int currentOpponentId_ = 0;
    float nextOpponentMoveTime_ = 0.3f;
};
