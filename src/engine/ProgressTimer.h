#pragma once
// Shows part of a sprite: a bar growing from the midpoint along the change rate.
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Where the bar starts from, 0..1 in each axis.
    void setMidpoint(const Vec2& p) { _midpoint = p; }
    const Vec2& getMidpoint() const { return _midpoint; }
    // Which axes the bar grows along: (1,0) horizontal, (0,1) vertical.
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // 0..100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool r) { _reverse = r; }
    bool isReverseDirection() const { return _reverse; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    // The shown part of the sprite, in the sprite's space (bar type).
    Rect getVisibleRect() const;
    const char* getKind() const override { return "ProgressTimer"; }
    void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) override;

protected:
    ProgressTimer() { _anchorPoint = Vec2(0.5f, 0.5f); }
    ~ProgressTimer() override;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    float _percentage = 0;
    bool _reverse = false;
    Sprite* _sprite = nullptr;
};

}  // namespace engine
