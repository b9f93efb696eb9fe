#pragma once
// The numbers that rise from the opponent at each hit (white and red in
// turn) and the prestige reward shown once after a reset. The labels are
// reused (hidden between flights) rather than rebuilt for every hit.
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleView.h"
#include "engine/Label.h"

class FloatingNumbers {
public:
    explicit FloatingNumbers(const BattleView& view) : view_(view) {}

    // Where a number's rise ends may not pass this height (the coin plate's
    // lower edge, given as a function of the fallback when there is no plate).
    std::function<float(float fallback)> ceiling;

    void showDamage(const std::string& text);
    // The prestige points the reset gave, in red, once.
    void showPrestigeReward(const std::string& text);

    const std::vector<engine::Label*>& labels() const { return labels_; }

private:
    engine::Vec2 floatingNumberEnd() const;

    const BattleView& view_;
    std::vector<engine::Label*> labels_;
    bool red_ = false;
};
