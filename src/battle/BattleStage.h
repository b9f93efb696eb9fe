#pragma once
// The ground the fight stands on: the zone's background and the staircase of
// stage tiles that scrolls one step per opponent (the tile that scrolls off
// the left is put back on the right). The opponents stand in its container.
#include <string>
#include <vector>

#include "battle/BattleView.h"
#include "engine/Sprite.h"

class DBZone;

class BattleStage {
public:
    static constexpr int kTiles = 3;

    explicit BattleStage(const BattleView& view) : view_(view) {}

    void loadBackGround(const DBZone& zone);
    // A new staircase for the zone; the old container goes with what stands in it.
    void loadStage(const DBZone& zone);
    // One step down and to the left, unless a step is already under way.
    void updateStageLocation();
    // The step under way no longer counts (the next one may start at once).
    void forgetStep() { moving_ = false; }

    engine::Node* container() const { return container_; }
    const std::vector<engine::Sprite*>& tiles() const { return tiles_; }
    bool isMoving() const { return moving_; }
    const std::string& image() const { return image_; }

private:
    void resetStageLocation();

    const BattleView& view_;
    engine::Sprite* background_ = nullptr;
    engine::Node* container_ = nullptr;
    std::vector<engine::Sprite*> tiles_;
    std::string image_;
    float stepX_ = 0, stepY_ = 0;
    bool moving_ = false;
    int movesPending_ = 0;
    float moveTime_ = 0.3f;
};
