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

    // The height a number's box may not rise past, in the battle's coordinates
    // (`fallback` where nothing stands above the fight).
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
