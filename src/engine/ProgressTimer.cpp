/*
 * Draws a cropped part of a sprite according to a percentage. The visible rectangle is worked out
 * in node space from percentage, midpoint and change rate, then drawing maps it onto the sprite's
 * texture. The sprite is retained as a source of texture, colour and opacity and is not added as a
 * child; its size is copied when it is set.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    // A null sprite still gives a timer, which draws nothing until setSprite supplies one.
    auto* p = new ProgressTimer();
    p->initWithSprite(sprite);
    p->autorelease();
    return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    return sprite != nullptr;
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // Retaining before releasing keeps the new sprite alive if the old one held its last
    // reference.
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float p) { _percentage = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::getVisibleRect() const {
    float w = _contentSize.width, h = _contentSize.height;
    if (_type == Type::RADIAL) return _percentage > 0 ? Rect(0, 0, w, h) : Rect::ZERO;
    float alpha = _percentage / 100.0f;
    // Along each axis the shown share is (1 - rate) + alpha * rate, centred on
    // the midpoint and pushed back inside the sprite.
    auto span = [alpha](float mid, float rate, float& lo, float& hi) {
        // At 30% with rate 1, midpoint 0 gives -0.15..0.15, moved to 0..0.3; midpoint 0.5 gives
        // 0.35..0.65. Rate 0 gives the full 0..1 at every percentage.
        float half = ((1 - rate) + alpha * rate) / 2;
        lo = mid - half;
        hi = mid + half;
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
        if (hi > 1) {
            lo -= hi - 1;
            hi = 1;
        }
        // hi - lo is at most 1, so only rounding can leave lo below 0 here.
        lo = std::max(0.0f, lo);
    };
    float x0, x1, y0, y1;
    span(_midpoint.x, std::clamp(_barChangeRate.x, 0.0f, 1.0f), x0, x1);
    span(_midpoint.y, std::clamp(_barChangeRate.y, 0.0f, 1.0f), y0, y1);
    // Mirrors the span about the centre: 0..0.3 becomes 0.7..1. An axis with rate 0 is already
    // full and needs no mirroring.
    if (_reverse) {
        // grow from the other side
        float nx0 = 1 - x1, nx1 = 1 - x0, ny0 = 1 - y1, ny1 = 1 - y0;
        if (_barChangeRate.x > 0) {
            x0 = nx0;
            x1 = nx1;
        }
        if (_barChangeRate.y > 0) {
            y0 = ny0;
            y1 = ny1;
        }
    }
    // With a rate below 1 the formula still shows a share at 0%, for example half at rate 0.5, so
    // zero is handled apart.
    if (alpha <= 0) return Rect::ZERO;
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
    if (!_sprite || !_sprite->hasTexture() || opacity == 0) return;
    Rect part = getVisibleRect();
    // This also keeps the divisions by w and h below from dividing by zero.
    if (part.size.width <= 0 || part.size.height <= 0) return;
    float w = _contentSize.width, h = _contentSize.height;
    const Rect& tr = _sprite->getTextureRect();
    QuadCommand q;
    q.texture = _sprite->getTexturePath();
    // The texture rect counts from the image's top-left corner; node space from the bottom-left.
    q.source = Rect(tr.origin.x + part.origin.x / w * tr.size.width,
                    tr.origin.y + (1 - (part.origin.y + part.size.height) / h) * tr.size.height,
                    part.size.width / w * tr.size.width, part.size.height / h * tr.size.height);
    q.size = part.size;
    // The shift comes before toWorld, so the offset is scaled and rotated along with the node.
    AffineTransform shift;
    shift.tx = part.origin.x;
    shift.ty = part.origin.y;
    q.transform = shift.then(toWorld);
    Color3B spriteColor = _sprite->getColor();
    q.color =
        Color3B(uint8_t(unsigned(color.r) * spriteColor.r / 255), uint8_t(unsigned(color.g) * spriteColor.g / 255),
                uint8_t(unsigned(color.b) * spriteColor.b / 255));
    q.opacity = uint8_t(unsigned(opacity) * _sprite->getOpacity() / 255);
    renderer->drawQuad(q);
}

}  // namespace engine
