/*
 * Runs actions on nodes frame by frame. addAction() files an action under its node's Element and
 * starts it; update() steps it and drops it once isDone(), and the remove calls drop it earlier.
 * Removal only empties the slot in the list; compact() later erases empty slots and elements and
 * releases their nodes. While update() runs, _updating holds compact() back, so its indices and
 * Element pointers stay valid.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

// A removed action stops at once, so a sequence cut short runs no further step.
void ActionManager::retire(Action* action) {
    // Callers empty the slot first, so nothing reached from stop() finds the action in the list.
    // release() comes last because it may free the action.
    action->stop();
    action->release();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The node is retained once per Element, however many actions it has. paused counts only for a new
// or revived Element; a live one keeps its own state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        e->paused = paused;
        target->retain();
        _byTarget.emplace(target, e);
        _elements.push_back(e);
    } else if (e->dead) {
        // Emptied during the current update() but not yet compacted, so it is reused and still
        // holds its retain on the node.
        e->dead = false;
        e->paused = paused;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (Element* e : _elements) removeAllActionsFromTarget(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e || e->dead) return;
    for (Action*& a : e->actions) {
        if (!a) continue;
        Action* old = a;
        a = nullptr;
        retire(old);
    }
    e->dead = true;
    _needsCompact = true;
    if (!_updating) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // stop() clears only _target, so the original target still leads to the Element.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (Action*& a : e->actions) {
        if (a == action) {
            a = nullptr;
            retire(action);
            _needsCompact = true;
            break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeByTag(int tag, Node* target, bool all) {
    Element* e = find(target);
    if (!e) return;
    for (Action*& a : e->actions) {
        if (a && a->getTag() == tag) {
            Action* old = a;
            a = nullptr;
            retire(old);
            _needsCompact = true;
            if (!all) break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) { removeByTag(tag, target, false); }

void ActionManager::removeAllActionsByTag(int tag, Node* target) { removeByTag(tag, target, true); }

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : _elements) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Elements added during this pass lie beyond n and wait for the next frame; actions added to
    // the current element are reached in this one.
    size_t n = _elements.size();
    for (size_t i = 0; i < n; ++i) {
        Element* e = _elements[i];
        if (e->paused || e->dead) continue;
        // Index loop: actions may start or stop others on the same node.
        for (size_t j = 0; j < e->actions.size(); ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            // The step may remove this action; the extra reference keeps it alive for the checks
            // below.
            a->retain();
            a->step(dt);
            // A slot emptied during the step has already been stopped and released by retire(), so
            // only an untouched slot is finished here.
            if (e->actions.size() > j && e->actions[j] == a && a->isDone()) {
                e->actions[j] = nullptr;
                a->stop();
                a->release();  // the manager's reference
                _needsCompact = true;
            }
            a->release();
            if (e->dead || e->paused) break;
        }
    }
    _updating = false;
    compact();
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    std::vector<Node*> toRelease;
    auto drop = [&](Element* e) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (!e->actions.empty()) {
            e->dead = false;
            return false;
        }
        // The map entry goes before the node's release, so a destructor calling back finds no
        // Element.
        _byTarget.erase(e->target);
        toRelease.push_back(e->target);
        delete e;
        return true;
    };
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(), drop), _elements.end());
    // Last: releasing a node may destroy it, and its destructor calls back in.
    for (Node* n : toRelease) n->release();
}

}  // namespace engine
