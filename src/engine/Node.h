#pragma once
// The scene graph node: children ordered by z-order then arrival, tags and
// names, geometry (position, anchor, content size, scale, rotation), opacity
// and colour that cascade to children, actions and per-node schedules.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;
class Renderer;
class EventDispatcher;
class EventListenerTouchOneByOne;
class Scheduler;
class ActionManager;
class Touch;

// repeat value of Node::schedule for "until unscheduled".
constexpr unsigned REPEAT_FOREVER = 0xfffffffe;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static Node* create();
    virtual bool init();

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <class T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Sorted by z-order then order of arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    // Detaches from the parent; with cleanup it also stops the actions and
    // schedules of this node and its subtree.
    virtual void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- identity
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // A retained object the node keeps for its owner.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    // The short kind name in dumps ("Node", "Sprite", "Label"...).
    virtual const char* getKind() const { return "Node"; }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const {
        *x = _position.x;
        *y = _position.y;
    }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setNormalizedPosition(const Vec2& p);
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // Layers and scenes place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setScale(float scale) {
        _scaleX = _scaleY = scale;
        _transformDirty = true;
    }
    void setScale(float sx, float sy) {
        _scaleX = sx;
        _scaleY = sy;
        _transformDirty = true;
    }
    virtual void setScaleX(float sx) {
        _scaleX = sx;
        _transformDirty = true;
    }
    virtual void setScaleY(float sy) {
        _scaleY = sy;
        _transformDirty = true;
    }
    // X scale (the engine convention when x and y differ).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) {
        _rotation = degrees;
        _transformDirty = true;
    }
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and every ancestor up to a running scene.
    bool isVisibleInTree() const;
    // Drawn in the window now: in the scene the window shows, visible up the
    // whole parent chain, not fully transparent, and its box meets the window.
    bool isShownOnScreen() const;

    // Local box in the parent's space.
    Rect getBoundingBox() const;
    // Box in world space.
    Rect getWorldBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- colour and opacity (cascading to children when enabled, the default)
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- z-order
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }

    // --- life cycle
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and schedules of this node and its children.
    virtual void cleanup();
    // Calls `hook` once, when this node next leaves the running scene or is
    // destroyed, whichever comes first (signals cut off a node's listeners so).
    int whenLeavingScene(std::function<void()> hook);
    void cancelWhenLeavingScene(int key);

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules (fire while the node is running and not paused)
    using SchedulerFunc = std::function<void(float)>;
    void schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Pauses or resumes this node's schedules, actions and touch listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing
    // Draws this node and its children (z < 0 before, the rest after).
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws this node alone; `toWorld` maps its local space to the world.
    virtual void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color);

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    ~Node() override;
    void sortChildrenIfNeeded() const;
    // Exposed to subclasses that lay out children themselves.
    void setChildOrderDirty() { _childrenOrderDirty = true; }

    std::vector<Node*> _children;
    Node* _parent = nullptr;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    bool _visible = true;
    bool _running = false;
    bool _ignoreAnchor = false;
    bool _cascadeOpacity = true, _cascadeColor = false;
    uint8_t _opacity = 255;
    Color3B _color;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;

private:
    void detachChild(size_t index, bool cleanup);
    void insertChild(Node* child, int z);
    mutable bool _childrenOrderDirty = false;
    mutable bool _transformDirty = true;
    mutable AffineTransform _transform;
    unsigned long long _orderOfArrival = 0;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    bool _paused = false;
    std::vector<std::pair<int, std::function<void()>>> _leaveHooks;
    int _nextLeaveKey = 0;
    void runLeaveHooks();
    // The touch listeners with this node's scene-graph priority, in the order
    // they were added: the dispatcher reaches a node's own listeners without a
    // search when the node enters, leaves or goes.
    friend class EventDispatcher;
    std::vector<EventListenerTouchOneByOne*> _touchListeners;
};

}  // namespace engine
