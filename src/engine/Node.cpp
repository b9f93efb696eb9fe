/*
 * Builds the scene tree and carries life cycle, geometry, colour and drawing through it. Adding a
 * child retains and links it and, under a running parent, enters it at once; detaching exits it,
 * optionally cleans it up, then releases it. Position, anchor and size changes only mark the
 * cached local transform stale, and child order is sorted just as lazily, on the next read that
 * needs it. Actions, schedules and listeners live in managers reached through Director and keyed
 * by node, so onEnter and onExit resume and pause them there. Drawing passes transform, opacity
 * and colour down the tree, while the getDisplayed functions work them out by walking up.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

// Shared by all nodes and only ever incremented, so among siblings with equal z a higher number
// means added or reordered later.
static unsigned long long g_orderOfArrival = 0;

Node::Node() = default;

// The leave hooks run first, while the children are still linked. The managers are then told to
// drop this node, since they know it by a bare pointer that is about to dangle. Children get no
// onExit from here.
Node::~Node() {
    runLeaveHooks();
    for (Node* child : _children) {
        // A child that someone else retains outlives this node, so its parent pointer must be
        // cleared before the release.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    if (_userObject) _userObject->release();
}

// The caller gets either an autoreleased node or null; a node whose init fails is released here.
Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- hierarchy

void Node::addChild(Node* child) {
    // A null child is passed on with default values so that the three-argument overload can reject
    // it. That overload is virtual, so an override such as Menu's sees these adds too; the
    // overload taking a name goes straight to insertChild instead.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this || child->_parent) {
        // Adding a node twice or to itself would corrupt the tree: refuse.
        if (child && child->_parent) std::fprintf(stderr, "engine: addChild: the node already has a parent\n");
        return;
    }
    child->_tag = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child || child == this || child->_parent) {
        if (child && child->_parent) std::fprintf(stderr, "engine: addChild: the node already has a parent\n");
        return;
    }
    child->_name = name;
    insertChild(child, z);
}

// Links the child completely before entering it, so its onEnter can already use its parent and
// z-order. Callers must have checked that the child is not null and has no parent.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = ++g_orderOfArrival;
    child->_transformDirty = true;
    _children.push_back(child);
    _childrenOrderDirty = true;
    // The parent's own enter calls may be long past, so a late child gets both of them here.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Const because getters and drawing call it: it changes the order of the list, not its contents.
// Children given as (z, arrival) (0, 5), (-1, 9), (0, 3) end up as (-1, 9), (0, 3), (0, 5).
void Node::sortChildrenIfNeeded() const {
    if (!_childrenOrderDirty) return;
    auto& kids = const_cast<std::vector<Node*>&>(_children);
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenOrderDirty = false;
}

// Returns the live list, not a copy, so adding or removing children while looping over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG is the tag of every node that was never given one, so searching for it would
    // return some arbitrary untagged child.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes are unnamed by default, so an empty name would match the first unnamed child.
    if (name.empty()) return nullptr;
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

// The exit calls and cleanup run while the child is still linked, so their handlers can still
// reach the parent. The index is trusted only on entry, because those handlers may change the
// list.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = _children[index];
    // Keep it alive through exit and cleanup, which may run game code.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Exiting only pauses actions and schedules. Without cleanup they stay with the child and
    // resume when it enters again.
    if (cleanup) child->cleanup();
    // exit handlers may have changed the list: find the child again
    auto it = std::find(_children.begin(), _children.end(), child);
    // If a handler has already removed the child, that nested call dropped the tree's reference,
    // and dropping it again here would release it once too often. The last release below pairs
    // with this function's own retain.
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(size_t(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Calls detachChild directly, so an override of removeChild is not told about these removals. The
// size is read again on each turn because exit handlers may change the list.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed by the time the call returns,
    // so nothing may touch it afterwards.
    if (_parent) _parent->removeChild(this, cleanup);
}

// Takes a new arrival number even when z is unchanged, which moves the child behind its equals in
// the list, so it draws over them. setLocalZOrder keeps the old arrival number.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = z;
    child->_orderOfArrival = ++g_orderOfArrival;
    _childrenOrderDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) _parent->_childrenOrderDirty = true;
}

// Climbs to the root of the tree; the cast gives null when that root is not a Scene, as in a
// detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- geometry

void Node::setPosition(const Vec2& p) {
    _position = p;
    _transformDirty = true;
}

// Converts once, using the parent's size at the time of the call: (0.5, 0.5) in a 400 by 200
// parent becomes (200, 100). Later changes of parent or size do not move the node, so call it
// after adding the node.
void Node::setNormalizedPosition(const Vec2& p) {
    Size s = _parent ? _parent->getContentSize() : Director::getInstance()->getWinSize();
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& a) {
    _anchorPoint = a;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& s) {
    _contentSize = s;
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    _transformDirty = true;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

bool Node::isShownOnScreen() const {
    if (!isVisibleInTree() || getDisplayedOpacity() == 0) return false;
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    Scene* shown = Director::getInstance()->getRunningScene();
    // During a fade the running scene is the transition itself, so the root is compared with the
    // scene that the transition is showing.
    if (auto* fade = dynamic_cast<TransitionFade*>(shown)) shown = fade->getShownScene();
    if (!shown || root != shown) return false;
    const Size window = Director::getInstance()->getWinSize();
    return getWorldBoundingBox().intersectsRect(Rect(0, 0, window.width, window.height));
}

// Rebuilds the cached matrix only when a setter has marked it stale, so code that writes the
// geometry fields directly must set _transformDirty too. The signs make positive angles turn
// clockwise with y pointing up: at 90 degrees (1, 0) maps to (0, -1).
AffineTransform Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    float cosv = 1, sinv = 0;
    if (_rotation != 0) {
        float rad = _rotation * float(M_PI) / 180.0f;
        cosv = std::cos(rad);
        sinv = std::sin(rad);
    }
    AffineTransform t;
    t.a = _scaleX * cosv;
    t.b = -_scaleX * sinv;
    t.c = _scaleY * sinv;
    t.d = _scaleY * cosv;
    Vec2 ap = _ignoreAnchor ? Vec2::ZERO : getAnchorPointInPoints();
    // Shifts the origin so that the anchor lands on the position. With size 100 by 50, anchor
    // (0.5, 0.5), scale 2 and position (200, 100), the translation is (100, 50), and the anchor
    // point (50, 25) maps back to (200, 100).
    t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
    _transform = t;
    _transformDirty = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's outwards.
    // The result is not cached, so each call costs a walk to the root.
    for (const Node* p = _parent; p; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
// The anchor offset is applied even when the node ignores its anchor for positioning.
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    // Covers the node's own content size only; children that stick out are not included.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- colour

void Node::setOpacity(uint8_t opacity) { _opacity = opacity; }

// The walk stops at the first ancestor that does not cascade, so everything above it is ignored
// too, just as visit() passes 255 down from such a node. Division truncates: 128 under a parent at
// 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned o = _opacity;
    for (const Node* p = _parent; p; p = p->_parent) {
        if (!p->_cascadeOpacity) break;
        o = o * p->_opacity / 255;
    }
    return uint8_t(o);
}

// Works like getDisplayedOpacity for each channel, but colour cascading is off in a plain Node and
// on in MenuItem, so a parent often leaves the colour unchanged.
Color3B Node::getDisplayedColor() const {
    unsigned r = _color.r, g = _color.g, b = _color.b;
    for (const Node* p = _parent; p; p = p->_parent) {
        if (!p->_cascadeColor) break;
        r = r * p->_color.r / 255;
        g = g * p->_color.g / 255;
        b = b * p->_color.b / 255;
    }
    return Color3B(uint8_t(r), uint8_t(g), uint8_t(b));
}

// --- life cycle

void Node::onEnter() {
    // Set before the children are entered, so that a child added by one of their handlers is
    // entered by insertChild; the snapshot does not contain it.
    _running = true;
    resume();
    sortChildrenIfNeeded();
    // Children may be removed by their own onEnter: iterate a snapshot.
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // An earlier sibling's handler may have removed this child, or removed and added it again,
        // in which case insertChild has already entered it.
        if (c->_parent == this && !c->_running) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by an exit handler is not entered under a
    // parent that is leaving.
    _running = false;
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this && c->_running) c->onExit();
        c->release();
    }
    // Runs once the whole subtree has exited. The destructor runs the hooks again for any still
    // registered by then.
    runLeaveHooks();
}

// Event listeners are not touched here; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : _children) c->cleanup();
}

// Affects this node alone, not its children. The flag also makes actions and schedules added later
// start out paused.
void Node::pause() {
    _paused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

// onEnter calls this, so an earlier pause() does not survive the node entering a scene again.
void Node::resume() {
    _paused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused, and the resume() in onEnter
    // sets it going.
    getActionManager()->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- schedules

void Node::schedule(const SchedulerFunc& cb, float interval, unsigned repeat, float delay, const std::string& key) {
    getScheduler()->schedule(cb, this, interval, repeat, delay, !_running || _paused, key);
}

void Node::schedule(const SchedulerFunc& cb, float interval, const std::string& key) {
    schedule(cb, interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const SchedulerFunc& cb, const std::string& key) { schedule(cb, 0, REPEAT_FOREVER, 0, key); }

void Node::scheduleOnce(const SchedulerFunc& cb, float delay, const std::string& key) {
    schedule(cb, 0, 0, delay, key);
}

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }
void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node, so the entry must not outlive it; the
    // destructor unschedules everything for that reason.
    getScheduler()->scheduleUpdate(this, 0, !_running || _paused, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

// --- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Skips the whole subtree, so a visible child of a hidden node is not drawn either.
    if (!_visible) return;
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    uint8_t opacity = uint8_t(unsigned(_opacity) * parentOpacity / 255);
    Color3B color(uint8_t(unsigned(_color.r) * parentColor.r / 255), uint8_t(unsigned(_color.g) * parentColor.g / 255),
                  uint8_t(unsigned(_color.b) * parentColor.b / 255));
    // A node that does not cascade hands down full opacity, and white for colour, which also cuts
    // its children off from the values of its own ancestors.
    uint8_t passOpacity = _cascadeOpacity ? opacity : 255;
    Color3B passColor = _cascadeColor ? color : Color3B::WHITE;
    // The split below stops at the first child whose z is not negative, so it relies on sorted
    // order. With children at z -1, 0 and 2, the first draws beneath this node and the other two
    // over it.
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, toWorld, passOpacity, passColor);
    draw(renderer, toWorld, opacity, color);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld, passOpacity, passColor);
}

void Node::draw(Renderer*, const AffineTransform&, uint8_t, const Color3B&) {}

int Node::whenLeavingScene(std::function<void()> hook) {
    // Keys count up from 1 within this node and mean nothing to another node.
    _leaveHooks.emplace_back(++_nextLeaveKey, std::move(hook));
    return _nextLeaveKey;
}

// An unknown or already used key is ignored. Once runLeaveHooks has taken the list, cancelling a
// hook from that batch no longer stops it.
void Node::cancelWhenLeavingScene(int key) {
    for (auto it = _leaveHooks.begin(); it != _leaveHooks.end(); ++it)
        if (it->first == key) {
            _leaveHooks.erase(it);
            return;
        }
}

void Node::runLeaveHooks() {
    // Taken out first: a hook may add or cancel others.
    std::vector<std::pair<int, std::function<void()>>> hooks = std::move(_leaveHooks);
    _leaveHooks.clear();
    // A hook added by one of these goes into the emptied member list and waits for the next time
    // the node leaves.
    for (auto& hook : hooks) hook.second();
}

}  // namespace engine
