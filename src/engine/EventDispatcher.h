#pragma once
// Offers touches to listeners: fixed priorities below zero first, then nodes
// in the scene from the top of the drawing down, then fixed priorities above
// zero. Listeners of nodes that are not running (or paused) are skipped.
//
// Every node enters and leaves the scene through pause and resume, so these
// and the removal of a node's listeners cost the node's own listeners (a
// subtree's, when recursive), never a search over all of them: a screen of
// n buttons enters in O(n).
#include <map>
#include <vector>

#include "engine/Types.h"

namespace engine {

class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListenerTouchOneByOne* listener, int priority);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool hasListenersForNode(const Node* node) const;

    // Touches in world coordinates. Returns true when some listener claimed the touch.
    bool dispatchTouchBegan(int id, const Vec2& world);
    void dispatchTouchMoved(int id, const Vec2& world);
    void dispatchTouchEnded(int id, const Vec2& world);
    void dispatchTouchCancelled(int id, const Vec2& world);
    // Cancels every touch in progress (entering the background, replacing scenes).
    void cancelAllTouches();
    size_t activeTouchCount() const { return _touches.size(); }
    size_t listenerCount() const { return _listeners.size() - _holes; }

private:
    struct ActiveTouch {
        Touch* touch = nullptr;                            // retained
        std::vector<EventListenerTouchOneByOne*> claimed;  // retained
    };
    void orderedListeners(std::vector<EventListenerTouchOneByOne*>& out) const;
    void endTouch(int id, const Vec2& world, bool cancelled);
    void enlist(EventListenerTouchOneByOne* listener);
    // Calls fn for each listener of node (and of its subtree when recursive).
    template <class Fn>
    void forListenersOf(Node* node, bool recursive, Fn&& fn);
    void compact();
    // In registration order; a removed listener leaves a null hole (its
    // _slot indexes this) until compact() closes the holes.
    std::vector<EventListenerTouchOneByOne*> _listeners;  // retained
    size_t _holes = 0;
    std::map<int, ActiveTouch> _touches;
    bool _enabled = true;
};

}  // namespace engine
