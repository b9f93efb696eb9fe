/*
 * Changes nodes over time: startWithTarget() notes the node's state where it is needed, and
 * update() applies the fraction t of the change. ActionInterval::step() turns frame time into t.
 * Sequence, Spawn, Repeat and the easings take that t and call update() on their children with a
 * fraction of their own. The create() calls return autoreleased objects, so whoever keeps an
 * action must retain it, as the containers do until their destructors run. An action has to be
 * started before it is updated, and stop() clears its target.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ProgressTimer.h"

namespace engine {

// --- base classes

void Action::startWithTarget(Node* target) { _originalTarget = _target = target; }

// _originalTarget stays set, so the manager can still find the element of a stopped action.
void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    _duration = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _started = true;
}

void ActionInterval::step(float dt) {
    // The first step drops its dt, so a long frame before it can't skip part of the action. With a
    // duration of 1 and frames of 0.5, t runs 0, 0.5, 1.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    if (!_target) return;
    float t = _duration <= 0 ? 1.0f : float(std::min(1.0, _elapsed / _duration));
    // Close enough to the end counts as the end (sums of 1/60 s frames).
    if (_duration > 0 && _duration - _elapsed < 1e-5f) {
        // isDone() compares _elapsed with _duration, so _elapsed is set along with t and the
        // action ends in the step that shows its last state.
        _elapsed = _duration;
        t = 1;
    }
    update(std::max(0.0f, t));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so no member is touched after a callback that may remove this action.
    _done = true;
    update(1);
}

template <class T>
static T* finish(T* a) {
    a->autorelease();
    return a;
}

// --- moves

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(d);
    a->_delta = delta;
    return finish(a);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void MoveBy::update(float t) {
    if (!_target) return;
    // Relative to where the node is, so moves stack with other changes.
    Vec2 current = _target->getPosition();
    // Example: a delta of 10 has brought the node from 0 to 5 at t = 0.5, then other code puts it
    // at 8. diff is 3, _start becomes 3 and the move ends at 13.
    Vec2 diff = current - _previous;
    _start += diff;
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}
MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }

MoveTo* MoveTo::create(float d, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(d);
    a->_end = position;
    return finish(a);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The delta is fixed at the start, so an outside shift during the move carries through and the
    // node then ends beside _end by that much.
    _delta = _end - target->getPosition();
}
MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

// --- scales and rotations

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(d);
    a->_endX = sx;
    a->_endY = sy;
    return finish(a);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}
void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(d);
    a->_endX = sx;
    a->_endY = sy;
    return finish(a);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // Here _endX and _endY are factors: a node at scale 2 with factor 1.5 gets a delta of 1 and
    // ends at 3.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endX, _endY); }

RotateTo* RotateTo::create(float d, float deg) {
    auto* a = new RotateTo();
    a->initWithDuration(d);
    a->_to = deg;
    return finish(a);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod drops whole turns and keeps the sign: 710 becomes 350. Going to 10 then gives a delta
    // of -340, which turns into +20, so the node ends at 370.
    _from = std::fmod(target->getRotation(), 360.0f);
    _delta = _to - _from;
    // the short way round
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(_from + _delta * t);
}
RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _to); }

RotateBy* RotateBy::create(float d, float deg) {
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->_by = deg;
    return finish(a);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_from + _by * t);
}
RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _by); }

// --- fades and tints

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(d);
    a->_to = opacity;
    return finish(a);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(uint8_t(std::lround(_from + (float(_to) - _from) * t)));
}
FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _to); }

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->initWithDuration(d);
    a->_to = 255;
    return finish(a);
}
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->initWithDuration(d);
    a->_to = 0;
    return finish(a);
}
FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(d);
    a->_to = Color3B(r, g, b);
    return finish(a);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    // The channels are mixed separately, in float until lround: 200 to 100 at t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (float(b) - a) * t)); };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}
TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

// --- Bézier

static float bezierAt(float a, float b, float c, float d, float t) {
    // Cubic Bézier weights, which add up to 1, so t = 0 gives a and t = 1 gives d. With points 0,
    // 10, 10, 0 the middle is 7.5.
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

BezierBy* BezierBy::create(float d, const BezierConfig& c) {
    auto* a = new BezierBy();
    a->initWithDuration(d);
    a->_config = c;
    return finish(a);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void BezierBy::update(float t) {
    if (!_target) return;
    // The curve starts at 0 because the config holds offsets from the start position; the result
    // is added to _start below.
    float x = bezierAt(0, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, t);
    float y = bezierAt(0, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, t);
    Vec2 current = _target->getPosition();
    _start += current - _previous;
    Vec2 p = _start + Vec2(x, y);
    _target->setPosition(p);
    _previous = p;
}
BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

BezierTo* BezierTo::create(float d, const BezierConfig& c) {
    auto* a = new BezierTo();
    a->initWithDuration(d);
    a->_toConfig = c;
    return finish(a);
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The absolute points are turned into offsets for BezierBy::update(). _toConfig itself stays
    // untouched, so a restart or a clone works from the original points even when the node stands
    // elsewhere.
    Vec2 s = target->getPosition();
    _config.controlPoint_1 = _toConfig.controlPoint_1 - s;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - s;
    _config.endPosition = _toConfig.endPosition - s;
}
BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _toConfig); }

// --- delay, calls, show/hide

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return finish(a);
}
DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    auto* a = new CallFunc();
    a->_fn = fn;
    return finish(a);
}
void CallFunc::update(float) {
    if (_fn) {
        auto fn = _fn;  // the call may free this action
        fn();
    }
}
CallFunc* CallFunc::clone() const { return CallFunc::create(_fn); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    auto* a = new CallFuncN();
    a->_fn = fn;
    return finish(a);
}
void CallFuncN::update(float) {
    if (_fn && _target) {
        auto fn = _fn;
        fn(_target);
    }
}
CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_fn); }

Show* Show::create() { return finish(new Show()); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
Hide* Hide::create() { return finish(new Hide()); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
RemoveSelf* RemoveSelf::create() { return finish(new RemoveSelf()); }
void RemoveSelf::update(float) {
    // Removal may stop the action that is running this; Sequence and Spawn notice by their cleared
    // _target.
    if (_target) _target->removeFromParentAndCleanup(true);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(); }

// --- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        a->retain();
        s->_actions.push_back(a);
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return finish(s);
}

Sequence::~Sequence() {
    for (auto* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children aren't started here but when their turn comes, so a MoveTo or RotateTo in second
    // place measures from where the first one left the node.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running; earlier ones were stopped in update() and later ones
    // haven't started yet.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    float now = t * _duration;
    Node* target = _target;
    // Retained: a child's call may stop this sequence (and free it) midway.
    retain();
    // One call may pass several children, so a row of zero-length calls runs in order within one
    // frame. The loop ends when a child's callback has stopped the sequence, since stop() clears
    // _target.
    while (_current < _actions.size() && _target == target && target) {
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            a->startWithTarget(target);
            _currentStarted = true;
        }
        float d = a->getDuration();
        // With durations 1 and 2, t = 0.5 gives now = 1.5: the first child is finished, the second
        // gets (1.5 - 1) / 2 = 0.25.
        float local = d <= 0 ? 1.0f : (now - _starts[_current]) / d;
        // Rounding can leave the last child just below 1, so t = 1 finishes it regardless.
        bool last = _current + 1 == _actions.size();
        if (local < 1.0f && !(last && t >= 1.0f)) {
            a->update(std::max(0.0f, local));
            break;
        }
        a->update(1.0f);
        a->stop();
        _currentStarted = false;
        ++_current;
    }
    release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : _actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

// --- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        a->retain();
        s->_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return finish(s);
}

Spawn::~Spawn() {
    for (auto* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag per child, so that a finished one isn't updated or stopped again. stop() and
    // update() index this list and need the start first.
    _finished.assign(_actions.size(), false);
    for (auto* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * _duration;
    retain();
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        float d = _actions[i]->getDuration();
        // Children are measured by their own durations: with 1 and 2 seconds, t = 0.5 completes
        // the first and gives the second 0.5. At t = 1 those left are finished whatever the
        // rounding.
        float local = d <= 0 ? 1.0f : now / d;
        if (local >= 1.0f || t >= 1.0f) {
            _actions[i]->update(1.0f);
            _actions[i]->stop();
            _finished[i] = true;
        } else {
            _actions[i]->update(local);
        }
    }
    release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : _actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

// --- repeats

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    if (action) action->retain();
    r->_inner = action;
    // At least one round. An inner action of 0.5 seconds with 4 times lasts 2 seconds; without an
    // inner action update() does nothing.
    r->_times = std::max(1u, times);
    r->initWithDuration(action ? action->getDuration() * r->_times : 0);
    return finish(r);
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _done = 0;
    if (_inner) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_inner && _done < _times) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_inner) return;
    // total counts rounds: with 4 times, t = 0.6 gives 2.4, so two rounds are completed and the
    // third is shown at 0.4. A jump over several rounds runs them one after another.
    float total = t * _times;
    Node* target = _target;
    retain();
    while (_done < _times && float(_done + 1) <= total && _target == target) {
        _inner->update(1.0f);
        _inner->stop();
        ++_done;
        // Starting afresh lets a relative action such as RotateBy go on from the angle reached so
        // far.
        if (_done < _times) _inner->startWithTarget(target);
    }
    if (_done < _times && _target == target) _inner->update(std::max(0.0f, total - _done));
    release();
}

Repeat* Repeat::clone() const { return Repeat::create(_inner ? _inner->clone() : nullptr, _times); }

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    if (action) action->retain();
    r->_inner = action;
    r->initWithDuration(action ? action->getDuration() : 0);
    return finish(r);
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_inner || !_target) return;
    Node* target = _target;
    retain();
    // The inner action runs on its own clock through step(), whereas Repeat passes it fractions
    // through update().
    _inner->step(dt);
    // Carry the overshoot into the next round; a zero-length inner action
    // runs once per frame rather than looping without end.
    if (_inner->isDone() && _target == target) {
        float over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(target);
        // Uses up the inner action's first tick, which ignores dt, so the next frame's time
        // already counts.
        _inner->step(0);
        if (over > 0 && _inner->getDuration() > 0) _inner->step(std::min(over, _inner->getDuration()));
    }
    release();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_inner ? static_cast<ActionInterval*>(_inner->clone()) : nullptr);
}

// --- easing

bool ActionEase::initWithAction(ActionInterval* action) {
    if (action) action->retain();
    _inner = action;
    // The easing has the inner action's length and keeps the time itself; the inner action isn't
    // stepped and gets only the bent t through update().
    initWithDuration(action ? action->getDuration() : 0);
    return true;
}
ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}
void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}
void ActionEase::update(float t) {
    if (_inner) _inner->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    e->initWithAction(action);
    e->_rate = rate;
    return finish(e);
}
// With rate 2 the halfway point gives 0.25: slow at first, then faster. A rate of 1 changes
// nothing.
float EaseIn::ease(float t) const { return std::pow(t, _rate); }
EaseIn* EaseIn::clone() const { return EaseIn::create(_inner ? _inner->clone() : nullptr, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    e->initWithAction(action);
    e->_rate = rate;
    return finish(e);
}
// The inverse curve of EaseIn: with rate 2, t = 0.25 already gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1 / _rate); }
EaseOut* EaseOut::clone() const { return EaseOut::create(_inner ? _inner->clone() : nullptr, _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseInOut();
    e->initWithAction(action);
    e->_rate = rate;
    return finish(e);
}
float EaseInOut::ease(float t) const {
    // Doubling t gives both halves a range of length 1, and the second half mirrors the first.
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the branches meet at 0.5.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _rate);
    return 1.0f - 0.5f * std::pow(2 - t, _rate);
}
EaseInOut* EaseInOut::clone() const { return EaseInOut::create(_inner ? _inner->clone() : nullptr, _rate); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    e->initWithAction(action);
    return finish(e);
}
float EaseSineOut::ease(float t) const { return std::sin(t * float(M_PI) / 2); }
EaseSineOut* EaseSineOut::clone() const { return EaseSineOut::create(_inner ? _inner->clone() : nullptr); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = new EaseBackOut();
    e->initWithAction(action);
    return finish(e);
}
float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    // Shifted to -1..0, so the result is 0 at the start and 1 at the end. In between it passes 1:
    // t = 0.5 gives about 1.09, so the inner action goes beyond its end value and comes back.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
EaseBackOut* EaseBackOut::clone() const { return EaseBackOut::create(_inner ? _inner->clone() : nullptr); }

// --- progress

ProgressFromTo* ProgressFromTo::create(float d, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(d);
    a->_from = from;
    a->_to = to;
    return finish(a);
}
void ProgressFromTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }
void ProgressFromTo::update(float t) {
    // On a node that isn't a ProgressTimer the time still runs but nothing changes.
    if (auto* p = dynamic_cast<ProgressTimer*>(_target)) p->setPercentage(_from + (_to - _from) * t);
}
ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(_duration, _from, _to); }

ProgressTo* ProgressTo::create(float d, float percentage) {
    auto* a = new ProgressTo();
    a->initWithDuration(d);
    a->_to = percentage;
    return finish(a);
}
void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // The start is read when the action begins, not in create(), so the bar goes on from what it
    // shows then.
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) _from = p->getPercentage();
}
ProgressTo* ProgressTo::clone() const { return ProgressTo::create(_duration, _to); }

}  // namespace engine
