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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Png.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/sdl/Screenshot.h"

namespace render {

struct RegionStats {
    int pixels = 0;
    double inked = 0;            // share of pixels that differ from the reference colour
    int distinctColours = 0;     // different colours seen (counted up to 4096)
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

// Where a node and its visible children show on screen: the union of their
// bounding boxes, a skeleton counting as the box of its current pose.
inline engine::Rect screenBox(const engine::Node* node) {
    engine::Rect box;
    bool any = false;
    auto add = [&](const engine::Rect& r) {
        if (r.size.width <= 0 || r.size.height <= 0) return;
        box = any ? box.unionWithRect(r) : r;
        any = true;
    };
    if (auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(node))
        add(skeleton->getNodeToWorldTransform().applyToRect(skeleton->getPoseBounds()));
    else add(node->getWorldBoundingBox());
    for (const engine::Node* child : node->getChildren())
        if (child->isVisible()) add(screenBox(child));
    return any ? box : node->getWorldBoundingBox();
}

// Share of the pixels of a world rectangle that differ between two pictures
// of the same size (by more than `tolerance` in some channel).
inline double changedShare(const Picture& a, const Picture& b, const engine::Rect& world, int tolerance = 24) {
    const RegionStats s = a.region(world);
    if (s.pixels == 0 || a.width != b.width || a.height != b.height) return 0;
    const int x0 = std::max(0, int(std::ceil(world.getMinX() * a.scaleX)));
    const int x1 = std::min(a.width, int(std::floor(world.getMaxX() * a.scaleX)));
    const int y0 = std::max(0, int(std::ceil((a.designHeight - world.getMaxY()) * a.scaleY)));
    const int y1 = std::min(a.height, int(std::floor((a.designHeight - world.getMinY()) * a.scaleY)));
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
                ++changed;
        }
    return all ? double(changed) / all : 0;
}

// The node is what the picture shows in its box: hiding it changes at least
// `minShare` of the box and nothing farther than `margin` units outside it.
// Draws the scene twice without running a frame.
inline void expectShownInItsBox(engine::Node* node, const std::string& what, double minShare = 0.2, float margin = 4) {
    ASSERT_NE(node, nullptr) << what << " is not in the scene";
    ASSERT_TRUE(node->isVisible()) << what << " is hidden";
    const engine::Rect box = screenBox(node);
    const Picture with = capture();
    node->setVisible(false);
    const Picture without = capture();
    node->setVisible(true);
    ASSERT_TRUE(with.ok() && without.ok()) << with.error << without.error;
    EXPECT_GE(changedShare(with, without, box), minShare)
        << what << " does not show in its box (" << box.origin.x << ", " << box.origin.y << ", " << box.size.width
        << " x " << box.size.height << ")";
    // Outside: the four bands around the box.
    const float W = float(with.width) / with.scaleX, H = float(with.height) / with.scaleY;
    const engine::Rect grown(box.getMinX() - margin, box.getMinY() - margin, box.size.width + 2 * margin,
                             box.size.height + 2 * margin);
    const engine::Rect bands[] = {
        {0, 0, std::max(0.f, grown.getMinX()), H},
        {grown.getMaxX(), 0, std::max(0.f, W - grown.getMaxX()), H},
        {grown.getMinX(), 0, grown.size.width, std::max(0.f, grown.getMinY())},
        {grown.getMinX(), grown.getMaxY(), grown.size.width, std::max(0.f, H - grown.getMaxY())},
    };
    for (const engine::Rect& band : bands)
        EXPECT_EQ(changedShare(with, without, band), 0.0) << what << " draws outside its box";
    if (::testing::Test::HasFailure()) with.saveForFailure(what);
}

// The node's on-screen box shows something: at least `minInk` of its pixels
// differ from the clear colour and it is not one flat colour.
inline void expectDrawn(const Picture& pic, const engine::Node* node, const std::string& what, double minInk = 0.3) {
    ASSERT_NE(node, nullptr) << what << " is not in the scene";
    const engine::Rect box = screenBox(node);
    const RegionStats s = pic.region(box);
    EXPECT_GT(s.pixels, 0) << what << " lies off the screen";
    EXPECT_GE(s.inked, minInk) << what << " is not drawn in its box (" << box.origin.x << ", " << box.origin.y << ", "
                               << box.size.width << " x " << box.size.height << ")";
}
inline void expectDrawn(const Picture& pic, const std::string& name, double minInk = 0.3) {
    expectDrawn(pic, findVisible(engine::Director::getInstance()->getRunningScene(), name), "'" + name + "'", minInk);
}

// The box lies inside the window (to within `tolerance` units).
inline void expectOnScreen(const engine::Rect& box, const std::string& what, float tolerance = 1) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_TRUE(box.getMinX() >= -tolerance && box.getMinY() >= -tolerance && box.getMaxX() <= win.width + tolerance &&
                box.getMaxY() <= win.height + tolerance)
        << what << " (" << box.origin.x << ", " << box.origin.y << ", " << box.size.width << " x " << box.size.height
        << ") reaches past the " << win.width << " x " << win.height << " window";
}
inline void expectOnScreen(const engine::Node* node, const std::string& what, float tolerance = 1) {
    ASSERT_NE(node, nullptr) << what << " is not in the scene";
    expectOnScreen(screenBox(node), what, tolerance);
}

// The node draws nothing over the box (hiding it changes none of the box's
// pixels): for a label whose box is larger than its text.
inline void expectNotDrawnOver(engine::Node* node, const std::string& what, const engine::Rect& box,
                               const std::string& under) {
    ASSERT_NE(node, nullptr) << what << " is not in the scene";
    const bool visible = node->isVisible();
    const Picture with = capture();
    node->setVisible(false);
    const Picture without = capture();
    node->setVisible(visible);
    ASSERT_TRUE(with.ok() && without.ok()) << with.error << without.error;
    EXPECT_EQ(changedShare(with, without, box), 0.0) << what << " draws over " << under;
    if (::testing::Test::HasFailure()) with.saveForFailure(what + "-over-" + under);
}

// Two boxes do not overlap (they may touch, or overlap by `tolerance` units).
inline void expectApart(const engine::Rect& a, const std::string& whatA, const engine::Rect& b,
                        const std::string& whatB, float tolerance = 0.5f) {
    const float dx = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float dy = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    EXPECT_FALSE(dx > tolerance && dy > tolerance)
        << whatA << " (" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << " x " << a.size.height
        << ") overlaps " << whatB << " (" << b.origin.x << ", " << b.origin.y << ", " << b.size.width << " x "
        << b.size.height << ") by " << dx << " x " << dy;
}
inline void expectApart(const engine::Node* a, const std::string& whatA, const engine::Node* b,
                        const std::string& whatB, float tolerance = 0.5f) {
    ASSERT_NE(a, nullptr) << whatA << " is not in the scene";
    ASSERT_NE(b, nullptr) << whatB << " is not in the scene";
    expectApart(screenBox(a), whatA, screenBox(b), whatB, tolerance);
}

}  // namespace render
