#pragma once
// The loaded form of a skeleton JSON file and its text atlas. Shared by every
// SkeletonAnimation made from the same files; SkeletonPose holds the state of
// one posed instance.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct AtlasRegion {
    std::string name;
    int page = 0;
    // In the page image, from its top-left corner. The size is the packed
    // (whitespace-stripped) image upright: a rotated region covers
    // size.height x size.width pixels of the page.
    Rect rect;
    bool rotated = false;  // stored turned a quarter counter-clockwise in the page
    Size original;         // size before whitespace was stripped
    Vec2 offset;           // of the packed part inside the original, from the bottom-left
    int index = -1;
};

struct AtlasPage {
    std::string name, path;
    Size size;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::map<std::string, AtlasRegion> regions;
};

// What a bone takes of its parent's transform beyond the position.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0, length = 0;
    TransformMode transform = TransformMode::Normal;
    bool skinRequired = false;  // only active while the skin lists it
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color4B color;
    BlendMode blend = BlendMode::Normal;
};

struct RegionAttachmentData {
    std::string name, region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4B color;
};

struct SkinData {
    std::string name;
    // slot index -> attachment name -> attachment
    std::vector<std::map<std::string, RegionAttachmentData>> attachments;
    std::vector<int> bones;  // skin-required bones this skin turns on
    const RegionAttachmentData* find(size_t slot, const std::string& name) const;
};

// How a key moves to the next one.
struct Curve {
    enum Kind { Linear, Stepped, Bezier } kind = Linear;
    // Bezier: control points of a curve from (0, 0) to (1, 1), x = time, y = value.
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // The share of the way to the next key at the share `k` of the time between them.
    float apply(float k) const;
};

struct BoneTimeline {
    enum Type { Rotate, Translate, Scale, Shear } type = Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<float> a, b;  // angle | x,y
    std::vector<Curve> curves;
};

struct SlotTimeline {
    enum Type { ColorT, AttachmentT } type = ColorT;
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4B> colors;
    std::vector<std::string> names;
    std::vector<bool> hasName;
    std::vector<Curve> curves;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices back to front; empty: the setup order
};

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;  // in the animation
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    DrawOrderTimeline drawOrder;
    std::vector<SkeletonEvent> events;  // by time
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // [0] is the default skin (maybe empty)
    std::map<std::string, AnimationData> animations;
    Atlas atlas;
    // The box the exporting editor wrote for the setup pose, if any.
    bool hasHeaderBounds = false;
    Rect headerBounds;
    // What the file holds that is not drawn (meshes, constraints, ...), one
    // line each: the loader reports them once and skips them.
    std::vector<std::string> unsupported;
    const SkinData* findSkin(const std::string& name) const;
};

// Loads (and caches) the pair; null with `error` set when either cannot be used.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error);
// The skeleton JSON alone (its atlas left empty).
bool parseSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error);
// The atlas text format alone.
bool parseAtlas(const std::string& text, const std::string& folder, Atlas& out, std::string& error);

}  // namespace engine
