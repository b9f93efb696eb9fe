#include "battle/SpineObject.h"

#include "engine/Actions.h"

SpineObject* SpineObject::create(const ui::ScreenContext& ctx, const std::string& path, float scale) {
    auto* object = new SpineObject();
    if (object->init(ctx, path, scale)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

bool SpineObject::init(const ui::ScreenContext& ctx, const std::string& path, float scale) {
    if (!Node::init()) return false;
    skeleton = engine::SkeletonAnimation::create(path + ".json", path + ".atlas", ctx.px(scale));
    if (!skeleton) return false;
    addChild(skeleton);
    currentColor = skeleton->getColor();
    initialColor = currentColor;
    return true;
}

std::string SpineObject::getAnimationName(int code) {
    static const char* const names[] = {"idle",    "walk",  "move",    "eat",       "prep",     "attack",
                                        "defence", "power", "skill",   "anim",      "work",     "run",
                                        "hit",     "death", "attack2", "animation", "standing", "runing"};
    if (code < 1 || code > 18) return "run";
    return names[code - 1];
}

void SpineObject::startAnimation(int code) { startAnimation(0, getAnimationName(code), true); }
void SpineObject::startAnimation(int code, bool loop) { startAnimation(0, getAnimationName(code), loop); }
void SpineObject::startAnimation(int track, int code, bool loop) {
    startAnimation(track, getAnimationName(code), loop);
}
void SpineObject::startAnimation(const std::string& name) { startAnimation(0, name, true); }
void SpineObject::startAnimation(const std::string& name, bool loop) { startAnimation(0, name, loop); }
void SpineObject::startAnimation(int track, const std::string& name, bool loop) {
    if (skeleton) skeleton->setAnimation(track, name, loop);
}

void SpineObject::setCompleteListener(const engine::SkeletonAnimation::Listener& listener) {
    if (skeleton) skeleton->setCompleteListener(listener);
}

void SpineObject::removeSpineObject() {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.02f),
                                       engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }),
                                       nullptr));
}

void SpineObject::removeFromParentAndCleanup(bool cleanup) {
    engine::RefPtr<SpineObject> keep(this);
    stopAllActions();
    unscheduleAllCallbacks();
    if (skeleton) {
        skeleton->stopAllActions();
        // A listener may still hold this object's battle; it must not hear of a removed skeleton.
        skeleton->setCompleteListener(nullptr);
        skeleton->removeFromParentAndCleanup(true);
        skeleton = nullptr;
    }
    Node::removeFromParentAndCleanup(cleanup);
}
