/*
 * Gives game code ready-made actions, each concrete one made by a static create and copied by a
 * clone that returns its own type. An action gets its node in startWithTarget and is then driven
 * through update(t). The move, scale and Bézier pairs share code by inheritance: the derived class
 * replaces the start and keeps the base's update. Sequence, Spawn, Repeat, RepeatForever and the
 * easing wrappers hold other actions, so they override stop as well.
 */
#pragma once
// The actions game code runs on nodes: moves, scales, rotations, fades, tints,
// Bézier paths, delays, calls, sequences, spawns, repeats and easing.
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    Vec2 _delta, _start, _previous;
};

// Overrides the start and the clone but not update, so a change to the movement in MoveBy also
// changes MoveTo.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

protected:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1, _deltaX = 0, _deltaY = 0;
};

// Adds no fields and no update. ScaleTo's update works on ScaleTo's fields, so startWithTarget
// here must leave them in the form that update expects.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    float _to = 0, _from = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    float _by = 0, _from = 0;
};

class FadeTo : public ActionInterval {
public:
    // The goal is an 8-bit value, so a larger int wraps modulo 256 before create sees it: 256
    // arrives as 0 and 300 as 44.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t _to = 255, _from = 255;
};

// Has only create and clone of its own. The start and update are FadeTo's, so a change there
// reaches FadeIn and FadeOut too.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    Color3B _to, _from;
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};
using ccBezierConfig = BezierConfig;

// Cubic Bézier relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;

protected:
    BezierConfig _config;
    Vec2 _start, _previous;
};

// Cubic Bézier to absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;

protected:
    // The absolute points stay here, apart from the inherited _config, whose points are relative
    // to the start; the two forms must not be mixed.
    BezierConfig _toConfig;
};

// Overrides neither the start nor update, so it adds nothing to the base's timing. Its use is to
// take up time, for example between two entries of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    // Held by value, so what the callable captured by copy lives as long as this member. An object
    // captured by raw pointer is not kept alive and must outlast the action.
    std::function<void()> _fn;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    void update(float t) override;
    CallFuncN* clone() const override;

protected:
    std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

// Removes its target from the parent (with cleanup) when it runs.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    RemoveSelf* clone() const override;
};

// Runs actions one after another. Sequence::create(a, b, c, nullptr).
class Sequence : public ActionInterval {
public:
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A... rest) {
        // Each argument is cast to FiniteTimeAction*, and the closing nullptr becomes a null
        // entry: create(a, b, nullptr) gives the list {a, b, null}. An integer 0 as the end mark
        // would not compile, since static_cast does not turn an int into a pointer.
        std::vector<FiniteTimeAction*> list{first, static_cast<FiniteTimeAction*>(rest)...};
        // A vector cannot match the template's pointer parameter, so this picks the overload below
        // and does not recurse.
        return create(list);
    }
    // Stops at the first null entry.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // A null b gives the list {a, null}, which ends at the null and leaves a alone.
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        return create(std::vector<FiniteTimeAction*>{a, b});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;

protected:
    // Protected, so code outside the class hierarchy cannot delete a Sequence or put one on the
    // stack. Its life is ruled by reference counts.
    ~Sequence() override;
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<float> _starts;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A... rest) {
        std::vector<FiniteTimeAction*> list{first, static_cast<FiniteTimeAction*>(rest)...};
        return create(list);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;

protected:
    ~Spawn() override;
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<bool> _finished;
};

class Repeat : public ActionInterval {
public:
    // The count is unsigned, so a negative argument turns into a huge one: -1 becomes 4294967295
    // with a 32-bit unsigned.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;

protected:
    ~Repeat() override;
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1, _done = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Never reports done, so the action ends only when something outside stops it. Code that waits
    // for isDone would wait for good.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

protected:
    ~RepeatForever() override;
    ActionInterval* _inner = nullptr;
};

// Easing wrappers: change the pace of an inner action.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    // The hook for the curve. The easing classes below supply it, while the start, stop and update
    // stay in this base. It is const, so it cannot change the wrapper's ordinary fields from one
    // frame to the next.
    virtual float ease(float t) const = 0;
    ActionInterval* _inner = nullptr;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

protected:
    float ease(float t) const override;
    float _rate = 2;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

protected:
    float ease(float t) const override;
    float _rate = 2;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

protected:
    float ease(float t) const override;
    float _rate = 2;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;

protected:
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override;
};

// Moves a ProgressTimer's percentage.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;

protected:
    float _from = 0, _to = 100;
};

// Its create takes only the goal, so the inherited _from has no real value until startWithTarget,
// which has to set it before ProgressFromTo's update runs.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
};

}  // namespace engine
