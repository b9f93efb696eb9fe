#pragma once
// The boss's controls: the fight button (shown while the opponent before the
// boss is farmed after a lost boss), the leave button and the countdown of
// the boss fight. What a press or the end of the time does is the fight
// flow's, told through the callbacks.
#include <functional>

#include "battle/BattleView.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"

namespace engine {
class Menu;
}

class BossControls {
public:
    explicit BossControls(const BattleView& view) : view_(view) {}

    std::function<void(engine::Ref*)> onFight;
    std::function<void(engine::Ref*)> onLeave;
    // The countdown ran out.
    std::function<void()> onTimeOut;

    // Both buttons, hidden.
    void loadFightLeaveUs();
    // The countdown from `seconds`, one second a tick; the leave button shows.
    void startCountdown(int seconds);
    // The countdown stops and goes; the buttons stay as they are.
    void stopCountdown();
    // The countdown stops where it stands (a beaten boss) and the leave button goes.
    void stopAtWin();
    void showButtons(bool fight, bool leave);
    bool isCountdownRunning() const;
    int timeLeft() const { return time_; }

    engine::MenuItem* fightButton() const { return fightButton_; }
    engine::MenuItem* leaveButton() const { return leaveButton_; }
    engine::Label* timeLabel() const { return timeLabel_; }

private:
    void updateBossTime(float dt);

    const BattleView& view_;
    engine::MenuItem* fightButton_ = nullptr;
    engine::MenuItem* leaveButton_ = nullptr;
    engine::Menu* fightMenu_ = nullptr;
    engine::Menu* leaveMenu_ = nullptr;
    engine::Node* timerNode_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    int time_ = 0;
};
