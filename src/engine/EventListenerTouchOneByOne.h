#pragma once
// A single-touch listener. Returning true from onTouchBegan claims the touch:
// the listener then gets its moves and its end or cancel. With swallowing, a
// claimed touch is not offered to the listeners below.
#include <functional>

#include "engine/Ref.h"

namespace engine {

class Touch;
class Event;
class Node;

class EventListenerTouchOneByOne : public Ref {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node whose place in the scene gives the priority (null: fixed priority).
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    bool _swallow = false, _enabled = true, _registered = false, _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    size_t _slot = 0;  // its place in the dispatcher's list while registered
};

}  // namespace engine
