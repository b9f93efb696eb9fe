#pragma once
// The battle's touch: once the fight starts, a touch anywhere on the battle
// (that no node above it swallowed) is a tap on the fight.
#include <functional>

#include "battle/BattleView.h"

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

    void start();
    // The listener goes (the battle leaves the scene).
    void stop();

private:
    const BattleView& view_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained while registered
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
