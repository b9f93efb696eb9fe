#pragma once
// The battle's touch: once the fight starts, a touch anywhere on the battle
// (that no node above it swallowed) is a tap on the fight. A touch inside the
// opponent's pose is a tap on the fight even where an offer wanders over the
// opponent: the player aimed at the opponent. Screens over the battle (the
// HUD, the market, alerts) still take their touches first.
#include <functional>

#include "battle/BattleView.h"
#include "engine/Types.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class BattleInput {
public:
    explicit BattleInput(const BattleView& view) : view_(view) {}
    ~BattleInput();
    BattleInput(const BattleInput&) = delete;
    BattleInput& operator=(const BattleInput&) = delete;

    std::function<void(engine::Touch*)> onTap;
    // The opponent's box in world coordinates (empty without one).
    std::function<engine::Rect()> opponentArea;

    void start();
    // The listener goes (the battle leaves the scene).
    void stop();

private:
    const BattleView& view_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained while registered
    // Above the battle's offers (the ads layer) and below its boss buttons: it
    // hears a touch before the wandering coin does.
    engine::Node* opponentCatcher_ = nullptr;
    engine::EventListenerTouchOneByOne* opponentListener_ = nullptr;  // retained while registered
};

// The wall clock written under "LastTimePlay" now and every 20 seconds while
// the battle runs, never back: the offline earnings count from it.
class PlayTimeStamp {
public:
    explicit PlayTimeStamp(const BattleView& view) : view_(view) {}
    void startLastTimePlay();

private:
    const BattleView& view_;
};
