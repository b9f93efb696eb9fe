#pragma once
// The battle's readouts: the zone progress bar at the top (the zone's medal,
// one slot per opponent, the next zone's medal), the coin plate with the
// wallet's coins, and the opponent's hit-point bar.
#include <vector>

#include "battle/BattleView.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "numbers/BigNumber.h"

struct BattlePosition;

class ZoneProgressBar {
public:
    explicit ZoneProgressBar(const BattleView& view) : view_(view) {}

    // Built anew for the position's zone (its slot count).
    void loadTopInfo(const BattlePosition& position);
    // The zone numbers and which slots are done and current.
    void updateTopInfo(const BattlePosition& position);

    const std::vector<engine::Sprite*>& activeMarkers() const { return activeMarkers_; }
    const std::vector<engine::Sprite*>& completeMarkers() const { return completeMarkers_; }

private:
    const BattleView& view_;
    engine::Node* node_ = nullptr;
    engine::Label* currentZoneLabel_ = nullptr;
    engine::Label* nextZoneLabel_ = nullptr;
    std::vector<engine::Sprite*> activeMarkers_;
    std::vector<engine::Sprite*> completeMarkers_;
};

class CoinPlate {
public:
    explicit CoinPlate(const BattleView& view) : view_(view) {}

    void loadScoreBar();
    // Pulses the plate and refreshes its amount.
    void updateScoreBar();
    // The amount as the wallet holds it now.
    void resetScoreBar();
    // The plate's lower edge in the battle's coordinates; `fallback` without a plate.
    float bottom(float fallback) const;

    engine::Label* label() const { return label_; }

private:
    const BattleView& view_;
    engine::Sprite* plate_ = nullptr;
    engine::Label* label_ = nullptr;
};

class HitPointBar {
public:
    explicit HitPointBar(const BattleView& view) : view_(view) {}

    // A new bar, full at `hitPoints`.
    void load(const BigNumber& hitPoints);
    void update(const BigNumber& hitPoints, const BigNumber& maxHitPoints);

    engine::Label* label() const { return label_; }
    engine::ProgressTimer* bar() const { return bar_; }

private:
    const BattleView& view_;
    engine::Node* container_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
};
