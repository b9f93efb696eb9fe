#pragma once
// What a screen draws, element by element, for checks that compare elements
// with each other or across window sizes: every visible image, text, figure
// (skeleton), bar and colour layer, in drawing order, with its box on screen.
//
// An element's key names it the same way at every window size: the names of
// its node and its named ancestors, what it draws (image file, text) and, when
// the same thing is drawn more than once, its place among them ("#2").
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/RecordingRenderer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

namespace screen {

enum class Kind { Image, Text, Figure, Bar, Colour };

struct Element {
    std::string key;
    Kind kind = Kind::Image;
    engine::Rect box;      // the whole element in world units (= window pixels)
    engine::Rect shown;    // the part inside the window and any scrolling view's clip
    bool clipped = false;  // part of it is cut off by the window or a clip
    // Texts: the font's size on screen, and whether the text is laid out in a
    // box of its own (the box is then layout, not the text's size).
    float fontSize = 0;
    bool boxed = false;
    engine::Node* node = nullptr;  // valid while the screen stands
    int order = 0;                 // drawing order
};

inline std::string namedPath(const engine::Node* node) {
    std::string path;
    for (; node; node = node->getParent())
        if (!node->getName().empty()) path = node->getName() + (path.empty() ? "" : "/" + path);
    return path;
}

inline std::string baseName(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

inline bool intersect(const engine::Rect& a, const engine::Rect& b, engine::Rect& out) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return false;
    out = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

namespace detail {

// Where a text in a box of its own shows its glyphs: the laid-out lines
// aligned in the box as the label aligns them.
inline engine::Rect textExtent(const engine::Label* label) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(label->getFontFile());
    bool embolden = false;
    if (label->isBold()) {
        const std::string bold = engine::boldFontSibling(path);
        embolden = bold.empty();
        if (!embolden) path = bold;
    }
    const engine::Size box = label->getDimensions();
    const engine::TextLayout layout =
        engine::layoutText(path, label->getFontSize(), label->getString(), box.width, embolden);
    const float w = std::min(box.width, layout.maxWidth);
    const float h = box.height > 0 ? std::min(box.height, layout.lineHeight * float(layout.lines.size()))
                                   : layout.lineHeight * float(layout.lines.size());
    const float boxH = box.height > 0 ? box.height : h;
    float x = 0, y = 0;
    if (label->getHorizontalAlignment() == engine::TextHAlignment::CENTER) x = (box.width - w) / 2;
    if (label->getHorizontalAlignment() == engine::TextHAlignment::RIGHT) x = box.width - w;
    if (label->getVerticalAlignment() == engine::TextVAlignment::TOP) y = boxH - h;
    if (label->getVerticalAlignment() == engine::TextVAlignment::CENTER) y = (boxH - h) / 2;
    return label->getNodeToWorldTransform().applyToRect(engine::Rect(x, y, w, h));
}

inline void walk(engine::Node* node, const engine::Rect& clip, std::vector<Element>& out) {
    if (!node->isVisible()) return;
    engine::Rect inner = clip;
    if (auto* view = dynamic_cast<engine::ScrollView*>(node); view && view->isClippingToBounds()) {
        const engine::Size v = view->getViewSize();
        const engine::Rect viewBox = node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, v.width, v.height));
        if (!intersect(clip, viewBox, inner)) return;
    }
    const auto& children = node->getChildren();  // sorted by z when the frame was drawn
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], inner, out);

    Element e;
    e.node = node;
    bool draws = node->getDisplayedOpacity() > 0;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        e.kind = Kind::Text;
        e.key = "\"" + label->getString() + "\"";
        draws = draws && !label->getString().empty();
        e.box = node->getWorldBoundingBox();
        const engine::AffineTransform t = node->getNodeToWorldTransform();
        e.fontSize = label->getFontSize() * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
        e.boxed = label->getDimensions().width > 0;
        if (e.boxed) e.box = textExtent(label);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        e.kind = Kind::Image;
        e.key = "image " + baseName(sprite->getTextureFile());
        draws = draws && !sprite->getTextureFile().empty();
        e.box = node->getWorldBoundingBox();
    } else if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node)) {
        e.kind = Kind::Figure;
        e.key = "figure";
        e.box = node->getNodeToWorldTransform().applyToRect(skeleton->getPoseBounds());
    } else if (dynamic_cast<engine::ProgressTimer*>(node)) {
        e.kind = Kind::Bar;
        e.key = "bar";
        e.box = node->getWorldBoundingBox();
    } else if (dynamic_cast<engine::LayerColor*>(node)) {
        e.kind = Kind::Colour;
        e.key = "colour";
        e.box = node->getWorldBoundingBox();
    } else {
        draws = false;
    }
    if (draws && e.box.size.width > 0 && e.box.size.height > 0 && intersect(e.box, inner, e.shown)) {
        const std::string path = namedPath(node);
        e.key = (path.empty() ? "" : path + " ") + e.key;
        e.clipped = e.shown.size.width < e.box.size.width - 0.5f || e.shown.size.height < e.box.size.height - 0.5f;
        e.order = int(out.size());
        out.push_back(std::move(e));
    }
    for (; i < children.size(); ++i) walk(children[i], inner, out);
}

}  // namespace detail

// The elements of the running scene as it would be drawn now.
inline std::vector<Element> collect() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    std::vector<Element> out;
    if (!scene) return out;
    engine::RecordingRenderer sorter;
    director->drawScene(&sorter);  // drawing sorts every node's children by z, as the walk needs
    const engine::Size win = director->getWinSize();
    detail::walk(scene, engine::Rect(0, 0, win.width, win.height), out);
    std::map<std::string, int> seen;
    for (Element& e : out)
        if (const int n = ++seen[e.key]; n > 1) e.key += " #" + std::to_string(n);
    return out;
}

}  // namespace screen
