#pragma once
// Timed callbacks of targets (nodes), per-frame updates, and the one
// thread-safe queue of work for the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires after `delay`, then every `interval` seconds (every frame for 0),
    // repeat + 1 times in all (REPEAT_FOREVER: until unscheduled). Scheduling
    // an existing key of the target again replaces its timing and callback.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    // A per-frame update of a target; lower priority runs first.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& update);
    void unscheduleUpdate(void* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Queues fn for the start of the next frame. Callable from any thread.
    void runOnMainThread(std::function<void()> fn);
    // Runs the queued functions (the director calls this at the start of each frame).
    void drainMainThreadQueue();
    size_t pendingMainThreadCount() const;

    // One frame: the queued main-thread work, then updates and timers.
    void update(float dt);
    size_t timerCount() const;

private:
    struct TargetState;
    struct Timer {
        TargetState* owner = nullptr;
        std::string key;
        // Shared: a callback that schedules its own key again replaces it
        // while it runs, and the running one must live until it returns.
        std::shared_ptr<const Callback> callback;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, timesExecuted = 0;
        bool useDelay = false, forever = false, removed = false;
        // (Re)starts the timer from nothing: a schedule of an existing key starts it again.
        void start(const Callback& fn, float every, unsigned times, float wait);
    };
    struct Update {
        TargetState* owner = nullptr;
        int priority = 0;
        Callback callback;
        bool removed = false;
    };
    struct TargetState {
        void* target = nullptr;
        bool paused = false;
        std::vector<Timer*> timers;
        Update* update = nullptr;
    };
    TargetState* state(void* target, bool create);
    void compact();
    void fire(Timer* t, float dt);

    std::unordered_map<const void*, TargetState*> _targets;
    std::vector<Timer*> _timers;
    std::vector<Update*> _updates;
    float _timeScale = 1;
    bool _updating = false, _dirty = false;
    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue, _running;
};

}  // namespace engine
