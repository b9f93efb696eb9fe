#pragma once
// The icon of an artifact at a level, shared by the artifact tab and an
// artifact's window: stage L / 5 + 1, and 5 from level 20 on.
#include <algorithm>
#include <string>

#include "data/AssetPaths.h"

inline std::string artifactIconPath(int artifactId, int level) {
    const int stage = level >= 20 ? 5 : std::max(level, 0) / 5 + 1;
    return AssetPaths::Artifact + "artifact-" + std::to_string(artifactId) + "-" + std::to_string(stage) + ".png";
}
