#pragma once
// A skeletal-animation character as a plain node: the skeleton is loaded from
// a path without extension (path + ".json", path + ".atlas") at the frame's
// UI scale times the given scale, and animations start by name or by a small code.
#include <initializer_list>
#include <string>

#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "ui/ScreenContext.h"

class SpineObject : public engine::Node {
public:
    static SpineObject* create(const ui::ScreenContext& ctx, const std::string& path, float scale);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx, const std::string& path, float scale);

    // Codes stand for fixed names: 1 "idle" ... 18 "runing"; any other "run".
    static std::string getAnimationName(int code);

    // Each replaces what plays on the track at once. Without a track: track 0;
    // without a loop flag: looping.
    void startAnimation(int code);
    void startAnimation(int code, bool loop);
    void startAnimation(int track, int code, bool loop);
    void startAnimation(const std::string& name);
    void startAnimation(const std::string& name, bool loop);
    void startAnimation(int track, const std::string& name, bool loop);

    // Called with the track entry each time an animation ends.
    void setCompleteListener(const engine::SkeletonAnimation::Listener& listener);
    engine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    // The box every pose of the named animations fits in, in this node's
    // space: where a character may reach while it plays them, whatever it
    // plays now. Measured once per skeleton and scale on a copy that is never
    // shown, so nothing playing here moves or hears of it. Without any of the
    // animations: the current pose's box.
    engine::Rect boundsOver(std::initializer_list<const char*> animations) const;

    // Leaves the parent 0.02 seconds from now.
    void removeSpineObject();
    // Stops its own actions and timers and the skeleton's, removes the skeleton, then itself.
    void removeFromParentAndCleanup(bool cleanup) override;

    const char* getKind() const override { return "SpineObject"; }

protected:
    SpineObject() = default;

    engine::SkeletonAnimation* skeleton = nullptr;  // a child
    std::string path_;                              // without extension
    float skeletonScale_ = 1;                       // in pixels per skeleton unit
    engine::Color3B currentColor;
    engine::Color3B initialColor;
};
