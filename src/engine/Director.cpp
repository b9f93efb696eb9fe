/*
 * Owns the scenes and drives each frame: a pending scene switch, the scheduler, the actions,
 * drawing, then the autorelease pool. Scene changes are queued in _nextScene and carried out by
 * setNextScene between these steps, so a scene is not torn down in the middle of its own callback.
 * The Director holds one reference each for the running scene, the pending scene and every stack
 * entry.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

static Director* g_director = nullptr;

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director::Director()
    : _sceneStack(new std::vector<Scene*>()),
      _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {}

Director::~Director() { delete _sceneStack; }

void Director::clearScenes() {
    // Touches are cancelled first, while the scenes and their listeners still exist to hear of it.
    _eventDispatcher->cancelAllTouches();
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (_runningScene) {
        Scene* s = _runningScene;
        // Cleared before the exit callbacks, so getRunningScene gives null while they run.
        _runningScene = nullptr;
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
        s->release();
    }
    // Scenes on the stack were exited when another was pushed over them, so they need only cleanup
    // and release.
    for (Scene* s : *_sceneStack) {
        s->cleanup();
        s->release();
    }
    _sceneStack->clear();
}

void Director::reset() {
    Director* d = getInstance();
    d->clearScenes();
    AutoreleasePool::getInstance()->clear();
    d->_actionManager->removeAllActions();
    d->_scheduler->unscheduleAll();
    d->_scheduler->drainMainThreadQueue();
    d->_eventDispatcher->removeAllEventListeners();
    if (d->_view) {
        d->_view->release();
        d->_view = nullptr;
    }
    AutoreleasePool::getInstance()->clear();
    d->_renderer = nullptr;
    d->_animating = true;
    d->_endRequested = false;
    d->_totalFrames = 0;
    d->_animationInterval = 1.0 / 60;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // The new view is retained before the old one is released, so no reference is dropped before
    // its successor is held.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size(720, 1280); }
Size Director::getWinSizeInPixels() const { return _view ? _view->getFrameSize() : Size(720, 1280); }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }
Rect Director::getSafeAreaRect() const { return _view ? _view->getSafeAreaRect() : Rect(Vec2::ZERO, getWinSize()); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so code in that callback already sees this scene as the running one.
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    if (scene == _runningScene) return;
    scene->retain();
    // The last request before a switch wins; an earlier pending scene is released without being
    // entered. Retaining first matters when the same scene is asked for twice.
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // The pushed-over scene waits, stopped, until popScene.
    _runningScene->retain();
    // The stack gets its own reference. The running scene goes from 1 to 2 here and back to 1 when
    // setNextScene drops the running reference.
    _sceneStack->push_back(_runningScene);
    replaceScene(scene);
}

void Director::popScene() {
    if (_sceneStack->empty()) return;
    Scene* back = _sceneStack->back();
    _sceneStack->pop_back();
    replaceScene(back);
    // replaceScene has already taken its own reference, so dropping the stack's cannot destroy the
    // scene.
    back->release();
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Emptied before any callback, so a replaceScene made from one is queued for the next switch.
    // The reference passes on to _runningScene without a new retain.
    _nextScene = nullptr;
    Scene* old = _runningScene;
    _eventDispatcher->cancelAllTouches();
    if (auto* fade = dynamic_cast<TransitionFade*>(next)) {
        // The transition takes over the old scene and ends it halfway through.
        fade->_outScene = old;
        // The old scene is neither exited nor released here, because the fade now has charge of
        // it.
        _runningScene = fade;
        fade->onEnter();
        return;
    }
    auto* oldFade = dynamic_cast<TransitionFade*>(old);
    // A finished fade handing over to its own incoming scene has already entered it, so only the
    // end of the transition is reported below.
    bool fromFinishedFade = oldFade && oldFade->_inScene == next && oldFade->_finished;
    _runningScene = next;
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        bool stacked = false;
        for (Scene* s : *_sceneStack) stacked = stacked || s == old;
        // A scene still on the stack will come back through popScene, so it is exited but not
        // cleaned up.
        if (!stacked) old->cleanup();
        old->release();
    }
    if (fromFinishedFade) {
        next->onEnterTransitionDidFinish();
    } else if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::stopAnimation() { _animating = false; }
void Director::startAnimation() { _animating = true; }

void Director::mainLoop(float dt) {
    if (_nextScene) setNextScene();
    if (_animating) {
        _deltaTime = dt;
        _scheduler->update(dt);
        _actionManager->update(dt);
        // A switch asked for by a schedule or action happens now, so the new scene is drawn in
        // this same frame.
        if (_nextScene) setNextScene();
        if (_renderer) drawScene(_renderer);
        ++_totalFrames;
    }
    // Runs even while animation is stopped, as does the switch at the top, so autoreleased objects
    // do not pile up during a pause.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene(Renderer* renderer) {
    if (!renderer) return;
    FrameInfo frame;
    frame.designSize = getWinSize();
    frame.frameSize = getWinSizeInPixels();
    frame.clearColor = _clearColor;
    renderer->beginFrame(frame);
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    renderer->endFrame();
}

}  // namespace engine
