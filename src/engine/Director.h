#pragma once
// Runs the frames: queued main-thread work, schedules, actions, touches'
// results, drawing and the autorelease pool. Holds the running scene.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Scene;
class GLView;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;

class Director {
public:
    static Director* getInstance();
    // Tears down the scene, schedules, actions, listeners and the view (tests, restarts).
    static void reset();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame (or at once
    // when nothing runs yet). A TransitionFade scene fades between the two.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return _runningScene; }

    // Freezes frames: schedules and actions stop; wall time goes on.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // The same pair under its other names.
    void pause() { stopAnimation(); }
    void resume() { startAnimation(); }
    bool isPaused() const { return !_animating; }

    // One frame of dt seconds.
    void mainLoop(float dt);
    void mainLoop() { mainLoop((float)_animationInterval); }
    unsigned long long getTotalFrames() const { return _totalFrames; }
    // Seconds of the last frame.
    float getDeltaTime() const { return _deltaTime; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    // Where frames draw; null draws nothing (headless).
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the running scene through a renderer (also usable outside frames).
    void drawScene(Renderer* renderer);
    void setClearColor(const Color4B& c) { _clearColor = c; }
    // Ends the game loop at the end of the frame.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

private:
    Director();
    ~Director();
    void setNextScene();
    void clearScenes();

    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*>* _sceneStack = nullptr;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    Renderer* _renderer = nullptr;
    double _animationInterval = 1.0 / 60;
    bool _animating = true, _endRequested = false;
    unsigned long long _totalFrames = 0;
    float _deltaTime = 0;
    Color4B _clearColor{0, 0, 0, 255};
};

}  // namespace engine
