/*
 * Shows a short burst of coins and then removes itself. Creation starts a repeating timer; each
 * firing adds one coin as a child and sends it along a random curve lasting one second. A callback
 * at the end of each curve removes that coin, and the last one also removes the burst.
 */
#include "battle/CollectResource.h"

#include "data/AssetPaths.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "game/GameApp.h"

CollectResource* CollectResource::create(const engine::Vec2& position) {
    auto* burst = new CollectResource();
    if (burst->init(position)) {
        burst->autorelease();
        return burst;
    }
    burst->release();
    return nullptr;
}

bool CollectResource::init(const engine::Vec2& position) {
    if (!Node::init()) return false;
    startX = position.x;
    startY = position.y;
    coinImage = AssetPaths::ResourceBar + "coin-dropped.png";
    coinsThrown = 0;
    // At 0.05, 0.10 ... 0.50 seconds after creation.
    schedule([this](float dt) { addResourceSprite(dt); }, 0.05f, kCoinCount - 1, 0.05f, "throwCoin");
    return true;
}

void CollectResource::addResourceSprite(float) {
    if (coinsThrown >= kCoinCount) return;
    GameApp* app = GameApp::sharedApplication();
    const float s = app ? app->scale : 1.0f;

    auto* coin = engine::Sprite::create(coinImage);
    coin->setScale(s);
    coin->setPosition(startX, startY);
    addChild(coin);
    coins[coinsThrown] = coin;

    auto* random = engine::Random::getInstance();
    // Each draw has its own initialiser, so the five happen in a fixed order, and every coin uses
    // up five whichever way it flies.
    const uint32_t r1 = random->next(), r2 = random->next(), r3 = random->next(), r4 = random->next(),
                   r5 = random->next();
    const bool right = r1 % 100 < 50;
    // Ranges before scaling: a 0 to 199, b 0 to 299, c 0 to 49, d 0 to 99.
    const float a = float(r2 % 200), b = float(r3 % 300), c = float(r4 % 50), d = float(r5 % 100);
    const float sign = right ? 1.0f : -1.0f;

    engine::BezierConfig path;
    path.controlPoint_1 = engine::Vec2(startX, startY);
    // With start (100, 200), s = 1, a = 50, b = 120, c = 20 and d = 30, a coin to the right bends
    // towards (150, 320) and ends at (170, 170); one to the left bends towards (50, 420) and ends
    // at (30, 170).
    path.controlPoint_2 = engine::Vec2(startX + sign * s * a, startY + s * b + (right ? 0.0f : 100.0f * s));
    path.endPosition = engine::Vec2(startX + sign * s * (a + c), startY - s * d);

    const int index = coinsThrown;
    ++coinsThrown;
    // All curves last equally long, so the coin thrown last also lands last and may take the burst
    // with it.
    const bool last = coinsThrown >= kCoinCount;
    coin->runAction(engine::Sequence::create(engine::BezierTo::create(1.0f, path),
                                             engine::CallFunc::create([this, index, last] {
                                                 // The slot is cleared before the coin is removed, so
                                                 // the array keeps no pointer to a removed sprite.
                                                 engine::Sprite* landed = coins[index];
                                                 coins[index] = nullptr;
                                                 // The empty burst would otherwise pile up on the battle node, one per kill.
                                                 engine::RefPtr<CollectResource> keep(this);
                                                 if (landed) landed->removeFromParentAndCleanup(true);
                                                 if (last) removeFromParentAndCleanup(true);
                                             }),
                                             nullptr));
}
