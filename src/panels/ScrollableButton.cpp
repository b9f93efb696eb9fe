/*
 * Turns a touch on a sprite into a callback on release. The began handler checks visibility, the
 * shared hold, the sprite's area and the clipping views, then takes the hold and shows the pressed
 * look. A long enough move drops the hold, and the end handler calls back only when no such move
 * came. Other buttons refuse a press while the hold is set, so ending, cancelling, leaving the
 * scene and destruction give it up too.
 */
#include "panels/ScrollableButton.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "panels/StorePanel.h"

using namespace engine;

ScrollableButton* ScrollableButton::s_heldButton = nullptr;

ScrollableButton* ScrollableButton::create(const std::string& normalPath, const std::string& pressedPath,
                                           float uiScale) {
    auto* button = new ScrollableButton();
    if (button->init(normalPath, pressedPath, uiScale)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

ScrollableButton::~ScrollableButton() {
    if (s_heldButton == this) s_heldButton = nullptr;
}

bool ScrollableButton::init(const std::string& normalPath, const std::string& pressedPath, float uiScale) {
    if (!Node::init()) return false;
    _uiScale = uiScale;
    _normalPath = normalPath;
    _pressedPath = pressedPath;
    _sameImage = normalPath == pressedPath;

    _sprite = Sprite::create(normalPath);
    if (!_sprite) return false;
    _sprite->setScale(_uiScale);
    addChild(_sprite);
    _normalColor = _sprite->getColor();
    _pressedColor = Color3B::GRAY;
    // The button's box is the scaled sprite and its position is the sprite's
    // centre, so the button is placed, measured and found where it shows.
    const Size size(_sprite->getContentSize().width * _uiScale, _sprite->getContentSize().height * _uiScale);
    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _sprite->setPosition(size.width / 2, size.height / 2);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

// Leaves the choice between tint and pressed image as init made it from the two paths;
// setSameImage changes that.
void ScrollableButton::setImage(const std::string& path, int state) {
    if (state == 0) {
        _normalPath = path;
        if (_sprite && _sprite->getTextureFile() != path) _sprite->setTexture(path);
    } else if (state == 1) {
        _pressedPath = path;
    }
}

void ScrollableButton::setButtonColor(const Color3B& color) {
    _normalColor = color;
    if (_sprite) _sprite->setColor(color);
}

void ScrollableButton::setButtonColorEnable(const Color3B& color) {
    // Must come before setButtonColor, which overwrites the normal colour: with white as normal,
    // passing green leaves white for the press and green for rest.
    _pressedColor = _normalColor;
    setButtonColor(color);
}

void ScrollableButton::removeFromParentAndCleanup(bool cleanup) { Node::removeFromParentAndCleanup(cleanup); }

void ScrollableButton::onExit() {
    releaseHold();
    Node::onExit();
}

void ScrollableButton::showNormal() {
    if (!_sprite) return;
    if (_sprite->getTextureFile() != _normalPath) _sprite->setTexture(_normalPath);
    // Without tinting, the sprite keeps the colour last given to setButtonColor.
    if (_sameImage) _sprite->setColor(_normalColor);
}

void ScrollableButton::showPressed() {
    if (!_sprite) return;
    if (_sprite->getTextureFile() != _pressedPath) _sprite->setTexture(_pressedPath);
    if (_sameImage) _sprite->setColor(_pressedColor);
}

void ScrollableButton::releaseHold() {
    // Only the holder clears the shared pointer, so a button leaving the scene does not free a
    // hold that belongs to another.
    if (s_heldButton == this) s_heldButton = nullptr;
    _pressed = false;
}

bool ScrollableButton::insideClippingViews(const Vec2& world) const {
    // Lists may be nested, so the walk goes up to the root; a view that does not clip is passed
    // over.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->getViewRect().containsPoint(world)) return false;
    }
    return true;
}

bool ScrollableButton::onTouchBegan(Touch* touch, Event*) {
    // A sprite under a hidden parent is not on screen either.
    if (!_sprite || !_sprite->isVisibleInTree()) return false;
    // A second finger is refused as well, even on the button already held.
    if (s_heldButton) return false;
    const Vec2 p = touch->getLocation();
    if (!StorePanel::checkSpriteTouch(_sprite, p)) return false;
    // The part of a row scrolled out of its list is clipped away: no press there.
    if (!insideClippingViews(p)) return false;
    _dragged = false;
    _pressed = true;
    showPressed();
    s_heldButton = this;
    return true;
}

void ScrollableButton::onTouchMoved(Touch* touch, Event*) {
    const float distance = touch->getLocation().distance(touch->getPreviousLocation());
    // The distance is that of one move event, not the way from where the press began: at UI scale
    // 2 a step of 1.5 is ignored and a step of 2 abandons the press.
    if (distance < _uiScale) return;
    if (!_dragged) showNormal();
    _dragged = true;
    // The finger is still down, but another button may now be pressed; the drag flag stays set so
    // that the end of this touch does not fire.
    releaseHold();
}

void ScrollableButton::onTouchEnded(Touch*, Event*) {
    // Read before the flag is reset for the next press.
    const bool fire = !_dragged;
    _dragged = false;
    // The hold goes before the callback runs, so code called from there already finds this button
    // released.
    releaseHold();
    if (!fire) return;
    showNormal();
    // Keep the button alive through a callback that rebuilds or closes its list.
    RefPtr<ScrollableButton> self(this);
    if (_callback) _callback(this);
}

void ScrollableButton::onTouchCancelled(Touch*, Event*) {
    showNormal();
    _dragged = false;
    releaseHold();
}
