/*
 * Wraps a skeleton as a child node, so that callers start animations, measure reach and remove the
 * character through one object. The startAnimation overloads end in the one taking a track, a name
 * and a loop flag. Removal sets the skeleton pointer to null, and the methods that play, listen or
 * measure check it first, so they do nothing or return an empty box afterwards.
 */
#include "battle/SpineObject.h"

#include <map>

#include "engine/Actions.h"

namespace {
// Poses sampled over each animation's length.
constexpr int kBoundsSamples = 12;
}  // namespace

// The object returned is autoreleased: the caller must add it to a parent or retain it to keep it.
// A failed init releases the half-built object and gives null.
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
    path_ = path;
    skeletonScale_ = ctx.px(scale);
    skeleton = engine::SkeletonAnimation::create(path + ".json", path + ".atlas", skeletonScale_);
    if (!skeleton) return false;
    addChild(skeleton);
    currentColor = skeleton->getColor();
    initialColor = currentColor;
    return true;
}

// Codes count from 1, so 6 reads names[5], "attack", while 0 and 19 give "run". The names are
// looked up in the skeleton as spelled here, "runing" included.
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

// The cache holds boxes in the skeleton's own space and the transform is applied on each call, so
// a box stays right after the skeleton is moved or scaled within this node. The key keeps the
// order of the names: the same set in another order is measured again.
engine::Rect SpineObject::boundsOver(std::initializer_list<const char*> animations) const {
    if (!skeleton) return engine::Rect();
    std::string key = path_ + "@" + std::to_string(skeletonScale_);
    for (const char* name : animations) key += std::string(" ") + name;
    static std::map<std::string, engine::Rect> measured;  // skeleton files do not change while the game runs
    auto it = measured.find(key);
    if (it == measured.end()) {
        engine::Rect box;
        // Tells the first pose apart, since a union with the empty starting box would pull in the
        // origin.
        bool any = false;
        engine::SkeletonAnimation* probe =
            engine::SkeletonAnimation::create(path_ + ".json", path_ + ".atlas", skeletonScale_);
        for (const char* name : animations) {
            if (!probe || !probe->hasAnimation(name)) continue;
            probe->setAnimation(0, name, false);
            // Twelve steps give thirteen reads, both ends included: a 1.2 s animation is read
            // every 0.1 s. It plays without looping, so the last read is not wrapped to the start.
            const float step = probe->getAnimationDuration(name) / kBoundsSamples;
            for (int i = 0; i <= kBoundsSamples; ++i) {
                const engine::Rect pose = probe->getPoseBounds();
                box = any ? box.unionWithRect(pose) : pose;
                any = true;
                probe->update(step);
            }
        }
        // This fallback depends on the pose of the moment, so it is not cached.
        if (!any) return skeleton->getNodeToParentTransform().applyToRect(skeleton->getPoseBounds());
        it = measured.emplace(key, box).first;
    }
    return skeleton->getNodeToParentTransform().applyToRect(it->second);
}

void SpineObject::setCompleteListener(const engine::SkeletonAnimation::Listener& listener) {
    if (skeleton) skeleton->setCompleteListener(listener);
}

// The delay lets the calling code, such as a complete listener, return before the node goes.
void SpineObject::removeSpineObject() {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.02f),
                                       engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }),
                                       nullptr));
}

void SpineObject::removeFromParentAndCleanup(bool cleanup) {
    // Leaving the parent may drop the last reference; this one keeps the object alive until the
    // method returns.
    engine::RefPtr<SpineObject> keep(this);
    stopAllActions();
    unscheduleAllCallbacks();
    if (skeleton) {
        skeleton->stopAllActions();
        // A listener may still hold this object's battle; it must not hear of a removed skeleton.
        skeleton->setCompleteListener(nullptr);
        skeleton->removeFromParentAndCleanup(true);
        // A second call then skips this block.
        skeleton = nullptr;
    }
    Node::removeFromParentAndCleanup(cleanup);
}
