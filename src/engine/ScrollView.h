#pragma once
// A clipped window (the view size) onto a larger container that the player
// drags. The offset stays within bounds: the container never leaves a gap.
#include "engine/Layer.h"

namespace engine {

class ScrollView;
class EventListenerTouchOneByOne;
class Touch;
class Event;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };
    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // The container's size (what is scrolled).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    Node* getContainer() const { return _container; }
    void setContainer(Node* container);
    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    // The container's position inside the view; clamped to the bounds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setBounceable(bool b) { _bounceable = b; }
    bool isBounceable() const { return _bounceable; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // True once the current touch has moved far enough to be a drag.
    bool isTouchMoved() const { return _touchMoved; }
    bool isDragging() const { return _dragging; }
    void setDelegate(ScrollViewDelegate* d) { _delegate = d; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    // The view's rectangle in world space.
    Rect getViewRect() const;
    void setClippingToBounds(bool clip) { _clipping = clip; }
    bool isClippingToBounds() const { return _clipping; }

    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    using Layer::addChild;
    void onEnter() override;
    void onExit() override;
    const char* getKind() const override { return "ScrollView"; }
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    ScrollView() = default;
    ~ScrollView() override;
    virtual void didScroll();
    Vec2 clampOffset(const Vec2& offset) const;

    Size _viewSize;
    Node* _container = nullptr;
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;
    bool _bounceable = true, _touchEnabled = true, _touchMoved = false, _dragging = false;
    bool _clipping = true;
    int _touchId = -1;
    Vec2 _touchPoint;
};

}  // namespace engine
