#pragma once
// The base classes of actions: something a node runs over time. The action
// manager steps running actions each frame until they are done.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the progress, 0..1.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;
    // A fresh copy, not started (for repeats).
    virtual Action* clone() const = 0;
    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    Node* _target = nullptr;  // not retained: the manager keeps the node alive while it runs
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float _duration = 0;
};

// Runs over a duration: update(t) with t from 0 to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _elapsed >= _duration && _started; }
    float getElapsed() const { return float(_elapsed); }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float d);
    double _elapsed = 0;  // double: sums of 1/60 s frames must land on their marks
    bool _firstTick = true;
    bool _started = false;
};

// Runs at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    ActionInstant* clone() const override = 0;

protected:
    bool _done = false;
};

}  // namespace engine
