/*
 * Throws a burst of coins from one point and then removes itself. Creation schedules the throws,
 * and each throw adds a coin sprite that follows its own random curve for one second. The array
 * holds the coins still in flight, and the landing of the last one takes the burst off its parent.
 */
#include "battle/CollectResource.h"

#include "data/AssetPaths.h"
#include "engine/Actions.h"
#include "engine/Random.h"

CollectResource* CollectResource::create(const ui::ScreenContext& ctx, const engine::Vec2& position) {
    auto* burst = new CollectResource();
    if (burst->init(ctx, position)) {
        burst->autorelease();
        return burst;
    }
    burst->release();
    return nullptr;
}

bool CollectResource::init(const ui::ScreenContext& ctx, const engine::Vec2& position) {
    if (!Node::init()) return false;
    ctx_ = ctx;
    startX = position.x;
    startY = position.y;
    coinImage = AssetPaths::ResourceBar + "coin-dropped.png";
    coinsThrown = 0;
    // At 0.05, 0.10 ... 0.50 seconds after creation.
    schedule([this](float dt) { addResourceSprite(dt); }, 0.05f, kCoinCount - 1, 0.05f, "throwCoin");
    return true;
}

void CollectResource::addResourceSprite(float) {
    // Keeps the index inside the coins array should a tick come after the last throw.
    if (coinsThrown >= kCoinCount) return;
    auto* coin = engine::Sprite::create(coinImage);
    coin->setScale(ctx_.frame.scale);
    coin->setPosition(startX, startY);
    addChild(coin);
    coins[coinsThrown] = coin;

    auto* random = engine::Random::getInstance();
    const uint32_t r1 = random->next(), r2 = random->next(), r3 = random->next(), r4 = random->next(),
                   r5 = random->next();
    const bool right = r1 % 100 < 50;
    const float a = float(r2 % 200), b = float(r3 % 300), c = float(r4 % 50), d = float(r5 % 100);
    const float sign = right ? 1.0f : -1.0f;

    engine::BezierConfig path;
    // The first control point is the start itself, so the second alone bends the curve; coins
    // thrown left bend 100 units higher.
    path.controlPoint_1 = engine::Vec2(startX, startY);
    // The curve's numbers are design units.
    path.controlPoint_2 =
        engine::Vec2(startX + sign * ctx_.px(a), startY + ctx_.px(b) + (right ? 0.0f : ctx_.px(100.0f)));
    // With a = 120, c = 30 and d = 40, a coin thrown right lands 150 design units to the right and
    // 40 below its start.
    path.endPosition = engine::Vec2(startX + sign * ctx_.px(a + c), startY - ctx_.px(d));

    // Captured by value, because coinsThrown has moved on by the time this coin lands.
    const int index = coinsThrown;
    ++coinsThrown;
    const bool last = coinsThrown >= kCoinCount;
    coin->runAction(engine::Sequence::create(engine::BezierTo::create(1.0f, path),
                                             engine::CallFunc::create([this, index, last] {
                                                 engine::Sprite* landed = coins[index];
                                                 coins[index] = nullptr;
                                                 // The empty burst would otherwise pile up on the battle node, one per kill.
                                                 engine::RefPtr<CollectResource> keep(this);
                                                 if (landed) landed->removeFromParentAndCleanup(true);
                                                 // All curves take the same second, so the coin
                                                 // thrown last also lands last and no other is cut
                                                 // off. The reference held above keeps the burst
                                                 // alive until this callback is done.
                                                 if (last) removeFromParentAndCleanup(true);
                                             }),
                                             nullptr));
}
