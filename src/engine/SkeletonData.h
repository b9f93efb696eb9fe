#pragma once
// The loaded form of a skeleton JSON file and its text atlas. Shared by every
// SkeletonAnimation made from the same files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct AtlasRegion {
    std::string name;
    int page = 0;
    Rect rect;             // packed rectangle in the page image, from its top-left corner
    bool rotated = false;  // stored turned by 90 degrees in the page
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

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color4B color;
};

struct RegionAttachmentData {
    std::string name, region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4B color;
};

struct Curve {
    bool stepped = false;
};

struct BoneTimeline {
    enum Type { Rotate, Translate, Scale } type = Rotate;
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

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // slot index -> attachment name -> attachment
    std::vector<std::map<std::string, RegionAttachmentData>> skin;
    std::map<std::string, AnimationData> animations;
    Atlas atlas;
};

// Loads (and caches) the pair; null with `error` set when either cannot be used.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error);
// The atlas text format alone.
bool parseAtlas(const std::string& text, const std::string& folder, Atlas& out, std::string& error);

}  // namespace engine
