/*
 * Keeps the registered touch listeners and carries each touch from its beginning to its end or
 * cancel. A listener sits both in the dispatcher's list and, when tied to a node, in that node's
 * own list, and the two change together. A new touch is offered along a freshly built order; the
 * listeners that claim it are stored under its id, and later moves and the end go to these alone.
 * Callbacks may remove listeners or end touches, so references are retained and containers copied
 * or emptied before they run.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

// --- Touch and listener

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->_id = id;
    t->_location = t->_previous = t->_start = location;
    // The pool drops this reference later, so a holder that needs the touch for longer must retain
    // it.
    t->autorelease();
    return t;
}

Vec2 Touch::getLocationInView() const {
    GLView* v = Director::getInstance()->getOpenGLView();
    return v ? v->worldToFrame(_location) : _location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// --- dispatcher

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Takes the list's one reference and records the slot, which lets removal go straight to the entry
// without a search.
void EventDispatcher::enlist(EventListenerTouchOneByOne* l) {
    l->retain();
    l->_registered = true;
    l->_slot = _listeners.size();
    _listeners.push_back(l);
    if (l->_node) l->_node->_touchListeners.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* l, Node* node) {
    if (!l || !node || l->_registered) return;
    l->_node = node;
    l->_fixedPriority = 0;
    // On a node that is not running yet the listener starts paused and waits for
    // resumeEventListenersForTarget.
    l->_paused = !node->isRunning();
    enlist(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerTouchOneByOne* l, int priority) {
    if (!l || l->_registered || priority == 0) return;
    l->_node = nullptr;
    l->_fixedPriority = priority;
    l->_paused = false;
    enlist(l);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* l) {
    if (!l || !l->_registered || l->_slot >= _listeners.size() || _listeners[l->_slot] != l) return;
    // A hole instead of an erase keeps the slots of all later listeners valid.
    _listeners[l->_slot] = nullptr;
    ++_holes;
    if (l->_node) {
        auto& mine = l->_node->_touchListeners;
        mine.erase(std::find(mine.begin(), mine.end(), l));
    }
    l->_registered = false;
    l->_node = nullptr;
    // Claimed touches keep their reference until they end; the listener is
    // no longer registered, so it gets nothing more.
    l->release();
    // Compacting waits for more than 32 holes that fill over half the list, so its cost is spread
    // over many removals: a list of 100 is compacted at the 51st hole.
    if (_holes > 32 && _holes * 2 > _listeners.size()) compact();
}

// Slides the survivors forward in place, keeping registration order and rewriting their slots: A,
// hole, B becomes A, B with B at slot 1.
void EventDispatcher::compact() {
    size_t kept = 0;
    for (auto* l : _listeners) {
        if (!l) continue;
        l->_slot = kept;
        _listeners[kept++] = l;
    }
    _listeners.resize(kept);
    _holes = 0;
}

template <class Fn>
void EventDispatcher::forListenersOf(Node* node, bool recursive, Fn&& fn) {
    auto visit = [&](const Node* n) {
        if (n->_touchListeners.empty()) return;
        // The pointer is read before fn runs, so fn may take it out of this vector without a copy.
        if (n->_touchListeners.size() == 1) return fn(n->_touchListeners.front());
        // A copy: fn may remove the listener it is given.
        const std::vector<EventListenerTouchOneByOne*> mine = n->_touchListeners;
        for (auto* l : mine) fn(l);
    };
    if (!node) return;
    if (!recursive) return visit(node);
    std::vector<const Node*> todo{node};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        visit(n);
        for (const Node* child : n->getChildren()) todo.push_back(child);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forListenersOf(node, recursive, [this](EventListenerTouchOneByOne* l) { removeEventListener(l); });
}

void EventDispatcher::removeAllEventListeners() {
    // Works on a copy because a removal may compact the list in the middle of the loop.
    auto all = _listeners;
    for (auto* l : all)
        if (l) removeEventListener(l);
    compact();
    // Touches in progress are dropped without a cancel callback; just the references of their
    // entries are given back.
    for (auto& kv : _touches) {
        for (auto* l : kv.second.claimed) l->release();
        kv.second.touch->release();
    }
    _touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forListenersOf(node, recursive, [](EventListenerTouchOneByOne* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forListenersOf(node, recursive, [](EventListenerTouchOneByOne* l) { l->_paused = false; });
}

bool EventDispatcher::hasListenersForNode(const Node* node) const { return node && !node->_touchListeners.empty(); }

// Fixed-priority listeners come from the registration list, node listeners from a walk of the
// running scene, so those of nodes outside that scene do not appear. The stable sort leaves equal
// priorities in registration order.
void EventDispatcher::orderedListeners(std::vector<EventListenerTouchOneByOne*>& out) const {
    out.clear();
    std::vector<EventListenerTouchOneByOne*> negative, positive;
    for (auto* l : _listeners) {
        if (!l || l->_node) continue;
        if (l->_fixedPriority < 0) negative.push_back(l);
        else positive.push_back(l);
    }
    auto byPriority = [](auto* a, auto* b) { return a->_fixedPriority < b->_fixedPriority; };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    out.insert(out.end(), negative.begin(), negative.end());
    // Drawing order of the scene, then reversed: the top of the drawing first.
    std::vector<EventListenerTouchOneByOne*> drawn;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        std::function<void(const Node*)> walk = [&](const Node* n) {
            const auto& kids = n->getChildren();
            size_t i = 0;
            // Relies on children being sorted by z order. With children at -1, 0 and 2 the drawing
            // order is -1, the node, 0, 2, so touches are offered to 2, 0, the node, then -1.
            for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i]);
            drawn.insert(drawn.end(), n->_touchListeners.begin(), n->_touchListeners.end());
            for (; i < kids.size(); ++i) walk(kids[i]);
        };
        walk(scene);
    }
    out.insert(out.end(), drawn.rbegin(), drawn.rend());
    out.insert(out.end(), positive.begin(), positive.end());
}

bool EventDispatcher::dispatchTouchBegan(int id, const Vec2& world) {
    // An id that begins again while still in progress first cancels its old touch, so the earlier
    // claimers are not left waiting for an end.
    if (_touches.count(id)) dispatchTouchCancelled(id, world);
    if (!_enabled) return false;
    std::vector<EventListenerTouchOneByOne*> order;
    orderedListeners(order);
    // A callback may remove listeners further down the order; these references keep the pointers
    // valid until the loop is over.
    for (auto* l : order) l->retain();
    Touch* touch = Touch::create(id, world);
    // This reference passes to the stored entry when the touch is claimed and is released below
    // when it is not.
    touch->retain();
    ActiveTouch active;
    active.touch = touch;
    Event event(Event::Type::TOUCH);
    for (auto* l : order) {
        // Checked right before each call, since an earlier callback may have removed, disabled or
        // paused this listener.
        if (!l->_registered || !l->_enabled || l->_paused || !l->onTouchBegan) continue;
        if (l->_node && !l->_node->isRunning()) continue;
        auto began = l->onTouchBegan;  // the call may replace the listener's callbacks
        if (began(touch, &event)) {
            // A second reference, owned by the claim; the one taken for the loop is released
            // below.
            l->retain();
            active.claimed.push_back(l);
            if (l->_swallow) break;
        }
        // A stopped event ends the offering even when this listener did not claim the touch.
        if (event.isStopped()) break;
    }
    for (auto* l : order) l->release();
    bool claimed = !active.claimed.empty();
    if (claimed) {
        _touches[id] = std::move(active);
    } else {
        touch->release();
    }
    return claimed;
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& world) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* touch = it->second.touch;
    touch->setLocation(world);
    // The copy and the extra references matter when a callback ends this very touch: that erases
    // the entry and releases what it held.
    auto claimed = it->second.claimed;  // retained by the entry, which lives until the end
    touch->retain();
    for (auto* l : claimed) l->retain();
    Event event(Event::Type::TOUCH);
    for (auto* l : claimed) {
        // The enabled flag is not checked here: disabling a listener keeps new touches away, while
        // those it has claimed go on.
        if (!l->_registered || l->_paused || !l->onTouchMoved) continue;
        auto moved = l->onTouchMoved;
        moved(touch, &event);
        if (event.isStopped()) break;
    }
    for (auto* l : claimed) l->release();
    touch->release();
}

void EventDispatcher::endTouch(int id, const Vec2& world, bool cancelled) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    ActiveTouch active = std::move(it->second);
    // The entry leaves the map before any callback runs, so a callback may cancel all touches or
    // begin this id again without meeting the old touch.
    _touches.erase(it);
    active.touch->setLocation(world);
    Event event(Event::Type::TOUCH);
    for (auto* l : active.claimed) {
        if (l->_registered && !l->_paused && !event.isStopped()) {
            auto fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
            if (fn) fn(active.touch, &event);
        }
    }
    // Every claimer is released, including those skipped above.
    for (auto* l : active.claimed) l->release();
    active.touch->release();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& world) { endTouch(id, world, false); }
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& world) { endTouch(id, world, true); }

void EventDispatcher::cancelAllTouches() {
    // The ids are copied first because endTouch erases from the map. An id that a callback has
    // already ended is ignored by endTouch.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& kv : _touches) ids.push_back({kv.first, kv.second.touch->getLocation()});
    for (auto& p : ids) endTouch(p.first, p.second, true);
}

}  // namespace engine
