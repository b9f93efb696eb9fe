#pragma once
// The coin burst of a defeated opponent: ten coins thrown one after the other,
// 0.05 seconds apart, along random curves. Only a display: the reward is paid
// when the burst is created.
#include <array>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "ui/ScreenContext.h"

class CollectResource : public engine::Node {
public:
    static constexpr int kCoinCount = 10;
    // The coins start at `position`, in the coordinates of the node the burst
    // is added to; the burst itself stays at the origin.
    static CollectResource* create(const ui::ScreenContext& ctx, const engine::Vec2& position);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx, const engine::Vec2& position);

    int getCoinsThrown() const { return coinsThrown; }

protected:
    CollectResource() = default;
    // Throws one coin; after the tenth the burst leaves when that coin lands.
    void addResourceSprite(float dt);

    ui::ScreenContext ctx_;
    float startX = 0, startY = 0;
    std::string coinImage;
    int coinsThrown = 0;
    std::array<engine::Sprite*, kCoinCount> coins{};  // children until each lands
};
