#pragma once
// Skeletons: a rig from the recipes (bones, slots, parts drawn like images)
// becomes "path.json" (the common skeletal JSON subset), "path.atlas" (the
// text atlas format) and the atlas page "path.png".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Draw.h"

namespace assetgen {

struct SkeletonFiles {
    std::string json, atlas;
    int pageW = 0, pageH = 0;
    std::vector<uint8_t> page;  // RGBA
    std::vector<std::string> animations;
};

// Every animation name a skeleton must hold whatever its rig: the numeric
// animation codes' names, so any code started on any skeleton plays.
const std::vector<std::string>& codeAnimationNames();

// Builds the files of one skeleton; pageName is the atlas page file name.
// False with a message in ctx.error on a broken rig.
bool buildSkeleton(const nlohmann::json& rig, const std::string& pageName, DrawContext& ctx, SkeletonFiles& out);

}  // namespace assetgen
