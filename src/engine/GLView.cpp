/*
 * Maps between window pixels and the design space that scenes are laid out in. A change of frame
 * size, design size or policy goes through updateDesignResolution, which derives the scales and a
 * centred viewport. Visible area, safe area and point conversions are worked out from those values
 * when asked for. Touches are converted to design units and then handed to the Director's event
 * dispatcher.
 */
#include "engine/GLView.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

GLView* GLView::create(const std::string& name) {
    auto* v = new GLView();
    v->_name = name;
    v->autorelease();
    return v;
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect, float zoom) {
    GLView* v = create(name);
    v->setFrameSize(rect.size.width * zoom, rect.size.height * zoom);
    return v;
}

void GLView::setFrameSize(float w, float h) {
    // A 0 by 0 frame becomes 1 by 1, so the scales stay above zero and the divisions by them
    // elsewhere stay finite.
    _frameSize = Size(std::max(1.0f, w), std::max(1.0f, h));
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    // A size that is zero or negative rejects the whole call, so the policy is kept too.
    if (w <= 0 || h <= 0) return;
    _designSize = Size(w, h);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    float sx = _frameSize.width / _designSize.width, sy = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
            // The larger scale fills the frame and crops the rest. Design 720x1280 in a 720x1440
            // frame gives scales 1 and 1.125; 1.125 wins, the viewport is 810 wide and starts at x
            // = -45.
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller scale fits everything in and leaves bars: the same sizes give scale 1
            // and 80 pixels free above and below.
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            // The stored design width itself is replaced, here by 720 / 1.125 = 640, so
            // getDesignResolutionSize reports the new width.
            _designSize.width = _frameSize.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            _designSize.height = _frameSize.height / sy;
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
    _scaleX = sx;
    _scaleY = sy;
    float vw = _designSize.width * sx, vh = _designSize.height * sy;
    _viewport = Rect((_frameSize.width - vw) / 2, (_frameSize.height - vh) / 2, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size v = getVisibleSize();
        // The crop is equal on both sides: with 640 of 720 units visible, the visible part starts
        // at x = 40.
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

void GLView::setSafeAreaInsets(float left, float top, float right, float bottom) {
    _insetLeft = std::max(0.0f, left);
    _insetTop = std::max(0.0f, top);
    _insetRight = std::max(0.0f, right);
    _insetBottom = std::max(0.0f, bottom);
}

Rect GLView::getSafeAreaRect() const {
    Vec2 o = getVisibleOrigin();
    Size v = getVisibleSize();
    float l = _insetLeft / _scaleX, r = _insetRight / _scaleX, t = _insetTop / _scaleY, b = _insetBottom / _scaleY;
    // The bottom inset raises y because design space has y up. Insets larger than the visible area
    // give a size of zero, not a negative one.
    return Rect(o.x + l, o.y + b, std::max(0.0f, v.width - l - r), std::max(0.0f, v.height - t - b));
}

Vec2 GLView::frameToWorld(float x, float y) const {
    // y is flipped before the viewport offset is taken off. In the cropped example, pixel (0, 0)
    // becomes (45 / 1.125, 1440 / 1.125) = (40, 1280).
    return Vec2((x - _viewport.origin.x) / _scaleX, (_frameSize.height - y - _viewport.origin.y) / _scaleY);
}

Vec2 GLView::worldToFrame(const Vec2& p) const {
    return Vec2(p.x * _scaleX + _viewport.origin.x, _frameSize.height - (p.y * _scaleY + _viewport.origin.y));
}

void GLView::handleTouchBegan(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, frameToWorld(x, y));
}
void GLView::handleTouchMoved(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, frameToWorld(x, y));
}
void GLView::handleTouchEnded(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, frameToWorld(x, y));
}
void GLView::handleTouchCancelled(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, frameToWorld(x, y));
}

}  // namespace engine
