/*
 * Runs keyed timers, one per-frame update per target and functions queued from other threads, all
 * from update(). _timers and _updates own their entries, while a TargetState per target links to
 * them and holds the pause flag they share. Unscheduling only marks entries as removed; compact()
 * deletes them, at once or, when a callback asked for it during update(), after the loops. A frame
 * drains the queue first, then calls updates in priority order, then timers.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

// Tolerance for sums of float frame times (60 x 1/60 must reach 1 second).
static constexpr double kEpsilon = 1e-6;

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* t : _timers) delete t;
    for (Update* u : _updates) delete u;
    // Target states only point at timers and updates, so deleting them last frees nothing twice.
    for (auto& kv : _targets) delete kv.second;
}

Scheduler::TargetState* Scheduler::state(void* target, bool create) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return it->second;
    if (!create) return nullptr;
    auto* s = new TargetState();
    s->target = target;
    _targets.emplace(target, s);
    return s;
}

void Scheduler::Timer::start(const Callback& fn, float every, unsigned times, float wait) {
    // Allocates a new callback instead of assigning into the old one: a timer restarted from its
    // own callback is still executing the old one, which fire() keeps alive.
    callback = std::make_shared<const Callback>(fn);
    interval = std::max(0.0f, every);
    repeat = times;
    delay = std::max(0.0f, wait);
    // With a delay the first call comes after the delay and later ones an interval apart; without
    // one the first call comes after a full interval.
    useDelay = wait > 0;
    forever = times == 0xfffffffe;
    elapsed = 0;
    timesExecuted = 0;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) return;
    bool fresh = _targets.find(target) == _targets.end();
    TargetState* s = state(target, true);
    // The paused argument counts only for a target not known yet; otherwise the target's current
    // pause state stands.
    if (fresh) s->paused = paused;
    for (Timer* t : s->timers) {
        if (t->key == key && !t->removed) {
            // Scheduling a live key again restarts that timer in place with the new callback and
            // counts, so a target never has two live timers with one key.
            t->start(callback, interval, repeat, delay);
            return;
        }
    }
    auto* t = new Timer();
    t->owner = s;
    t->key = key;
    t->start(callback, interval, repeat, delay);
    s->timers.push_back(t);
    _timers.push_back(t);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    // This repeat value is the one start() recognises as forever.
    schedule(callback, target, interval, 0xfffffffe, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetState* s = state(target, false);
    if (!s) return;
    for (Timer* t : s->timers) {
        if (t->key == key && !t->removed) {
            t->removed = true;
            _dirty = true;
        }
    }
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetState* s = state(target, false);
    if (!s) return;
    for (Timer* t : s->timers) t->removed = true;
    if (s->update) s->update->removed = true;
    _dirty = true;
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (Timer* t : _timers) t->removed = true;
    for (Update* u : _updates) u->removed = true;
    _dirty = true;
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return false;
    for (Timer* t : it->second->timers)
        if (t->key == key && !t->removed) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& update) {
    bool fresh = _targets.find(target) == _targets.end();
    TargetState* s = state(target, true);
    if (fresh) s->paused = paused;
    // Unlike schedule(), a second call changes nothing while an update is live: the old callback
    // and priority stay.
    if (s->update && !s->update->removed) return;
    auto* u = new Update();
    u->owner = s;
    u->priority = priority;
    u->callback = update;
    if (s->update) {
        // the old one is only marked removed; detach it from the target
        s->update->owner = nullptr;
    }
    s->update = u;
    // Lower priorities run first and equal ones in the order they were added: with 0, 0, 5
    // present, a new 0 goes in at index 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const Update* x) { return p < x->priority; });
    _updates.insert(pos, u);
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetState* s = state(target, false);
    if (!s || !s->update) return;
    s->update->removed = true;
    _dirty = true;
    if (!_updating) compact();
}

// Does nothing for an unknown target, so a pause made before anything is scheduled is not
// remembered.
void Scheduler::pauseTarget(void* target) {
    if (TargetState* s = state(target, false)) s->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* s = state(target, false)) s->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second->paused;
}

// Must not run while update() is looping, since it deletes entries and shifts the vectors; hence
// the _updating checks in the callers.
void Scheduler::compact() {
    if (!_dirty) return;
    _dirty = false;
    auto dropTimer = [](Timer* t) {
        if (!t->removed) return false;
        if (t->owner) {
            auto& v = t->owner->timers;
            v.erase(std::remove(v.begin(), v.end(), t), v.end());
        }
        delete t;
        return true;
    };
    // Deleting inside the predicate works because remove_if tests each element once and erase then
    // discards only raw pointers.
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), dropTimer), _timers.end());
    auto dropUpdate = [](Update* u) {
        if (!u->removed) return false;
        // An update that was replaced has no owner any more, so dropping it leaves its successor
        // linked.
        if (u->owner && u->owner->update == u) u->owner->update = nullptr;
        delete u;
        return true;
    };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), dropUpdate), _updates.end());
    // Runs last, once the loops above have unlinked the dead entries; a target left with nothing
    // loses its state, pause flag included.
    for (auto it = _targets.begin(); it != _targets.end();) {
        TargetState* s = it->second;
        if (s->timers.empty() && !s->update) {
            delete s;
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::fire(Timer* t, float dt) {
    // Held: the callback may reschedule (replace) or unschedule itself.
    const std::shared_ptr<const Callback> cb = t->callback;
    (*cb)(dt);
}

void Scheduler::update(float dt) {
    drainMainThreadQueue();
    dt *= _timeScale;
    _updating = true;
    size_t n = _updates.size();
    for (size_t i = 0; i < n && i < _updates.size(); ++i) {
        Update* u = _updates[i];
        if (u->removed || !u->owner || u->owner->paused) continue;
        // Called in place: an update's callback is never replaced, and an
        // update unscheduled while it runs is only deleted after the loop.
        u->callback(dt);
    }
    n = _timers.size();  // timers added during this frame start next frame
    for (size_t i = 0; i < n; ++i) {
        // A callback may grow _timers and move its storage, but the Timer itself stays put and is
        // not deleted before compact().
        Timer* t = _timers[i];
        // Skipped before time is added, so a paused timer resumes with the elapsed time it had.
        if (t->removed || t->owner->paused) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            float fired = float(t->elapsed);
            t->elapsed -= t->delay;
            if (t->elapsed < 0) t->elapsed = 0;
            t->useDelay = false;
            ++t->timesExecuted;
            fire(t, fired);
        } else {
            if (t->elapsed + kEpsilon < t->interval) continue;
            float fired = float(t->elapsed);
            // Keep the remainder so a 1 s tick stays on time at 60 frames a
            // second; drop a backlog longer than one interval (one call per frame).
            t->elapsed = t->interval > 0 ? t->elapsed - t->interval : 0;
            // With interval 1, elapsed 1.02 leaves 0.02 for the next tick, while 2.5 leaves 1.5,
            // which is reset to 0 after a single call.
            if (t->elapsed < 0 || t->elapsed >= t->interval) t->elapsed = 0;
            ++t->timesExecuted;
            // Timers with an interval receive the interval itself, those with interval 0 the
            // scaled frame time.
            fire(t, t->interval > 0 ? float(t->interval) : fired);
        }
        // repeat counts calls after the first: 0 gives one call, 2 gives three. Counting before
        // fire() matters, because a callback that restarts its own key resets timesExecuted to 0
        // and so survives this check.
        if (!t->removed && !t->forever && t->timesExecuted > t->repeat) {
            t->removed = true;
            _dirty = true;
        }
    }
    _updating = false;
    compact();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (Timer* t : _timers)
        if (!t->removed) ++n;
    return n;
}

void Scheduler::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Scheduler::drainMainThreadQueue() {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_queue.empty()) return;
        // Only the swap happens under the lock. The functions run without it, so they can call
        // runOnMainThread() without deadlock; what they add waits for the next drain.
        _running.swap(_queue);
    }
    for (auto& fn : _running) fn();
    _running.clear();
}

size_t Scheduler::pendingMainThreadCount() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size();
}

}  // namespace engine
