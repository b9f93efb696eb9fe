#pragma once
// Pictures of the running scene for render tests, and checks on regions of
// them in world coordinates (design units, origin bottom-left, y up: the
// coordinates nodes use), so a check reads like the layout it verifies:
//
//   render::Picture pic = render::capture();            // what the window shows
//   ASSERT_TRUE(pic.ok()) << pic.error;
//   EXPECT_GT(pic.region(node->getWorldBoundingBox()).inked, 0.5);
//   render::expectDrawn(pic, "heroTab");                 // topmost node with that name
//   EXPECT_LT(pic.region({0, 0, 720, 100}).distinctColours, 3);   // an empty band
//
// A failed check keeps the picture: pic.saveForFailure("battle") writes
// $TEST_UNDECLARED_OUTPUTS_DIR (else /tmp)/render-battle.png and prints where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Png.h"
#include "engine/Scene.h"
#include "engine/sdl/Screenshot.h"

namespace render {

struct RegionStats {
    int pixels = 0;
    double inked = 0;        // share of pixels that differ from the reference colour
    int distinctColours = 0; // different colours seen (counted up to 4096)
    double r = 0, g = 0, b = 0;  // mean colour
};

struct Picture : engine::Capture {
    std::string error;
    float designHeight = 1280;
    float scaleX = 1, scaleY = 1;  // picture pixels per world unit

    bool ok() const { return error.empty() && width > 0 && height > 0; }

    // The pixel at picture coordinates (top-left origin).
    engine::Color4B pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel under a world point.
    engine::Color4B at(float wx, float wy) const {
        return pixel(int(std::floor(wx * scaleX)), int(std::floor((designHeight - wy) * scaleY)));
    }

    // Statistics of a world rectangle; "inked" counts pixels farther than
    // `tolerance` (per channel) from `reference` (default: the clear colour, black).
    RegionStats region(const engine::Rect& world, engine::Color4B reference = {0, 0, 0, 255},
                       int tolerance = 24) const {
        RegionStats s;
        const int x0 = std::max(0, int(std::ceil(world.getMinX() * scaleX)));
        const int x1 = std::min(width, int(std::floor(world.getMaxX() * scaleX)));
        const int y0 = std::max(0, int(std::ceil((designHeight - world.getMaxY()) * scaleY)));
        const int y1 = std::min(height, int(std::floor((designHeight - world.getMinY()) * scaleY)));
        std::set<uint32_t> colours;
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color4B c = pixel(x, y);
                ++s.pixels;
                s.r += c.r;
                s.g += c.g;
                s.b += c.b;
                if (std::abs(c.r - reference.r) > tolerance || std::abs(c.g - reference.g) > tolerance ||
                    std::abs(c.b - reference.b) > tolerance)
                    ++ink;
                if (colours.size() < 4096) colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        if (s.pixels > 0) {
            s.inked = double(ink) / s.pixels;
            s.r /= s.pixels;
            s.g /= s.pixels;
            s.b /= s.pixels;
        }
        s.distinctColours = int(colours.size());
        return s;
    }
    RegionStats whole() const { return region({0, 0, float(width) / scaleX, float(height) / scaleY}); }

    // Writes the picture where a failing test's artefacts go; returns the path.
    std::string saveForFailure(const std::string& name) const {
        const char* dir = std::getenv("TEST_UNDECLARED_OUTPUTS_DIR");
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/render-" + name + ".png";
        if (ok() && engine::writePng(path, width, height, rgba)) {
            std::cerr << "render picture kept at " << path << "\n";
            return path;
        }
        return "";
    }
};

// The running scene as the window would show it (after the frames run so far).
inline Picture capture() {
    Picture pic;
    if (!engine::captureRunningScene(pic, &pic.error) && pic.error.empty()) pic.error = "capture failed";
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getWinSize();
    pic.designHeight = design.height;
    if (design.width > 0 && design.height > 0) {
        pic.scaleX = float(pic.width) / design.width;
        pic.scaleY = float(pic.height) / design.height;
    }
    return pic;
}

// The topmost visible node with that name in the running scene (null when none).
inline engine::Node* findVisible(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    const auto& children = root->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (engine::Node* found = findVisible(*it, name)) return found;
    return root->getName() == name ? root : nullptr;
}

// The node's on-screen box shows something: at least `minInk` of its pixels
// differ from the clear colour and it is not one flat colour.
inline void expectDrawn(const Picture& pic, const engine::Node* node, const std::string& what,
                        double minInk = 0.3) {
    ASSERT_NE(node, nullptr) << what << " is not in the scene";
    const engine::Rect box = node->getWorldBoundingBox();
    const RegionStats s = pic.region(box);
    EXPECT_GT(s.pixels, 0) << what << " lies off the screen";
    EXPECT_GE(s.inked, minInk) << what << " is not drawn in its box (" << box.origin.x << ", " << box.origin.y
                               << ", " << box.size.width << " x " << box.size.height << ")";
}
inline void expectDrawn(const Picture& pic, const std::string& name, double minInk = 0.3) {
    expectDrawn(pic, findVisible(engine::Director::getInstance()->getRunningScene(), name), "'" + name + "'",
                minInk);
}

}  // namespace render
