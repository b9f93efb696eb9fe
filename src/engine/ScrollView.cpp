/*
 * Shows a container node through a fixed-size window and moves it as a finger drags. The
 * container's position is the scroll offset, and offset changes go through setContentOffset, which
 * clamps them and tells the delegate. One touch is followed at a time: onTouchBegan claims it by
 * storing its id, the move handler turns its travel into offsets, and end, cancel, disabling or
 * leaving the scene frees the id. Children added to the view land in the container, so they scroll
 * with it.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

namespace engine {

// A touch must travel this far before it counts as a drag rather than a tap.
static constexpr float kDragThreshold = 7.0f;

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* s = new ScrollView();
    s->initWithViewSize(viewSize, container);
    s->autorelease();
    return s;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    Layer::init();
    _ignoreAnchor = false;
    _anchorPoint = Vec2::ZERO;
    // The container must exist before later steps, since content size, offsets and added children
    // are all directed to it.
    setContainer(container ? container : Layer::create());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() = default;

// Anchor and position are zeroed because the clamping arithmetic takes the container's position to
// be its lower-left corner in view space. A null or already current container is ignored.
void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (_container) Layer::removeChild(_container, true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    Layer::addChild(_container, 0, Node::INVALID_TAG);
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The Node version is called because this class's own setContentSize resizes the container,
    // not the window.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) _container->setContentSize(size);
    // Setting the current offset again clamps it to the new size, in case the content shrank under
    // it.
    setContentOffset(getContentOffset());
}

const Size& ScrollView::getContentSize() const { return _container ? _container->getContentSize() : _contentSize; }

void ScrollView::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    // The listener is made once and stays registered when touches are turned off; onTouchBegan
    // then refuses them by the flag.
    if (enabled && !_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(true);
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    }
    if (!enabled) {
        _dragging = false;
        _touchMoved = false;
        _touchId = -1;
    }
}

// The lowest offset brings the content's far edge to the view's far edge. With a view 200 high and
// content 300 high at scale 2, y is 200 - 600 = -400, so offsets run from -400 to 0.
Vec2 ScrollView::minContainerOffset() const {
    Size c = getContentSize();
    float sx = _container ? _container->getScaleX() : 1, sy = _container ? _container->getScaleY() : 1;
    return Vec2(_viewSize.width - c.width * sx, _viewSize.height - c.height * sy);
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

Vec2 ScrollView::clampOffset(const Vec2& o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // A container smaller than the view stays at the view's top-left.
    float x = lo.x > hi.x ? hi.x : std::clamp(o.x, lo.x, hi.x);
    // With y pointing up, the top is the high end: content 100 high in a 200 view is held at y =
    // 100, so its upper edge meets 200.
    float y = lo.y > hi.y ? lo.y : std::clamp(o.y, lo.y, hi.y);
    return Vec2(x, y);
}

void ScrollView::setContentOffset(const Vec2& offset, bool) {
    if (!_container) return;
    Vec2 o = clampOffset(offset);
    // An unchanged offset stops here, so pushing against a limit sends the delegate nothing.
    if (o == _container->getPosition()) return;
    _container->setPosition(o);
    didScroll();
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2::ZERO; }

void ScrollView::didScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, _viewSize.width, _viewSize.height));
}

void ScrollView::addChild(Node* child, int z, int tag) {
    // The container itself has to go to the layer, or it would be added to itself.
    if (child == _container || !_container) Layer::addChild(child, z, tag);
    else _container->addChild(child, z, tag);
}

void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (child == _container || !_container) Layer::addChild(child, z, name);
    else _container->addChild(child, z, name);
}

void ScrollView::onEnter() { Layer::onEnter(); }

void ScrollView::onExit() {
    // Without this reset a touch cut off by leaving the scene would keep its id, and onTouchBegan
    // would refuse every later one.
    _dragging = false;
    _touchMoved = false;
    _touchId = -1;
    Layer::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!_touchEnabled || !isVisibleInTree() || _touchId >= 0) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    _touchId = touch->getID();
    _touchPoint = touch->getLocation();
    _touchMoved = false;
    _dragging = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != _touchId || !_dragging) return;
    Vec2 now = touch->getLocation();
    // Until the threshold is passed _touchPoint stays at the start, so no travel is lost: a move
    // of 5 is ignored, and a next one reaching 10 scrolls by the full 10.
    if (!_touchMoved && now.distance(touch->getStartLocation()) < kDragThreshold) return;
    _touchMoved = true;
    // Drag distance in the view's own space (the view may be scaled).
    AffineTransform inv = getWorldToNodeTransform();
    // Subtracting two converted points cancels the view's position and leaves its scale: 10 world
    // units in a view scaled by 2 scroll by 5.
    Vec2 d = inv.apply(now) - inv.apply(_touchPoint);
    _touchPoint = now;
    if (_direction == Direction::VERTICAL) d.x = 0;
    if (_direction == Direction::HORIZONTAL) d.y = 0;
    if (_direction == Direction::NONE) return;
    setContentOffset(getContentOffset() + d);
}

// _touchMoved is left set until the next touch begins, so a finished drag can still be told from a
// tap; a cancel clears it.
void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != _touchId) return;
    _touchId = -1;
    _dragging = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() != _touchId) return;
    _touchId = -1;
    _dragging = false;
    _touchMoved = false;
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor) {
    if (!_visible) return;
    if (!_clipping) {
        Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The clip needs the view's own world transform, but Layer::visit is handed the parent's, just
    // as in the unclipped path. The pop must follow the children's drawing, or the clip would
    // spill onto later nodes.
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    renderer->pushClip(toWorld.applyToRect(Rect(0, 0, _viewSize.width, _viewSize.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer->popClip();
}

}  // namespace engine
