/*
 * Builds scenes, window-sized layers and coloured layers, and runs the fade from one scene to the
 * next. A TransitionFade stands in as the running scene: update adds up time, swaps the outgoing
 * scene for the incoming one at half the duration, and at the end gives the incoming one to the
 * Director. visit draws whichever scene is showing and lays the fade colour over it.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"

namespace engine {

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) return nullptr;
    auto* t = new TransitionFade();
    t->init();
    t->_duration = std::max(0.0f, duration);
    t->_fadeColor = color;
    // The destructor gives back this reference, and the one held through _outScene.
    scene->retain();
    t->_inScene = scene;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
    // With no duration the swap and the hand-over both happen at once, since 0 >= 0 passes both
    // tests in update.
    if (_duration <= 0) update(0);
}

void TransitionFade::onExit() {
    Scene::onExit();
    unscheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // _swapped makes this step run once. The old scene leaves and is cleaned up before the new one
    // enters; an old scene that is no longer running just gets the cleanup.
    if (!_swapped && _elapsed >= _duration / 2) {
        _swapped = true;
        if (_outScene) {
            if (_outScene->isRunning()) {
                _outScene->onExitTransitionDidStart();
                _outScene->onExit();
            }
            _outScene->cleanup();
        }
        _inScene->onEnter();
    }
    if (_elapsed >= _duration) {
        _finished = true;
        // Hand the stage to the new scene at the next frame's start.
        Director::getInstance()->replaceScene(_inScene);
    }
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                           const Color3B& parentColor) {
    Scene* shown = getShownScene();
    if (shown) shown->visit(renderer, parentToWorld, parentOpacity, parentColor);
    float half = _duration / 2;
    // The cover rises to 1 at the swap and falls back to 0. With a duration of 1, both 0.25 and
    // 0.75 elapsed give 0.5, an alpha of 127.
    float k = half <= 0 ? 0 : (_swapped ? 1 - (_elapsed - half) / half : _elapsed / half);
    k = std::clamp(k, 0.0f, 1.0f);
    RectCommand cmd;
    cmd.rect = Rect(Vec2::ZERO, Director::getInstance()->getWinSize());
    cmd.transform = parentToWorld;
    cmd.color = Color4B(_fadeColor, uint8_t(255 * k));
    renderer->fillRect(cmd);
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float w, float h) {
    auto* l = new LayerColor();
    l->initWithColor(color, w, h);
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    Layer::init();
    _color = Color3B(color.r, color.g, color.b);
    _opacity = color.a;
    // Must follow Layer::init, which sets the window size and would overwrite w and h.
    setContentSize(Size(w, h));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
    if (opacity == 0) return;
    RectCommand cmd;
    cmd.rect = Rect(Vec2::ZERO, _contentSize);
    cmd.transform = toWorld;
    cmd.color = Color4B(color, opacity);
    renderer->fillRect(cmd);
}

}  // namespace engine
