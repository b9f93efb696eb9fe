#pragma once
// How a text reads against what is actually drawn behind it: its fill colour
// against the median of the pixels its glyphs cover in a frame drawn without
// it. A drawn outline at least 2 x the UI scale wide is the background
// instead (the glyphs then sit on their own ring). Small text needs 4.5:1,
// large text (24 x the UI scale in bold, or 32 x it) 3:1.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderCheck.h"
#include "engine/Label.h"

namespace contrast {

inline double channel(double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double luminance(double r, double g, double b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
inline double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

inline std::string pathOf(const engine::Node* node) {
    std::string path;
    for (; node; node = node->getParent())
        if (!node->getName().empty()) path = node->getName() + (path.empty() ? "" : "/" + path);
    return path;
}

struct Reading {
    std::string what;
    double ratio = 0, needed = 0;
    bool onOutline = false;
};

// How one label reads: `with` is the frame as drawn, `without` the same frame
// drawn without the label (and possibly without other texts). False when the
// label shows no pixel (covered, clipped or off screen).
inline bool measure(const engine::Label* label, const render::Picture& with, const render::Picture& without,
                    double uiScale, Reading& out) {
    if (!without.ok() || without.width != with.width || without.height != with.height) return false;
    const engine::Rect box = render::screenBox(label);
    const int x0 = std::max(0, int(std::floor(box.getMinX() * with.scaleX)) - 4);
    const int x1 = std::min(with.width, int(std::ceil(box.getMaxX() * with.scaleX)) + 4);
    const int y0 = std::max(0, int(std::floor((with.designHeight - box.getMaxY()) * with.scaleY)) - 4);
    const int y1 = std::min(with.height, int(std::ceil((with.designHeight - box.getMinY()) * with.scaleY)) + 4);

    const engine::Color4B text = label->getTextColor();
    const engine::Color3B tint = label->getDisplayedColor();
    const double alpha = double(text.a) / 255 * label->getDisplayedOpacity() / 255;
    const double fr = text.r * tint.r / 255.0, fg = text.g * tint.g / 255.0, fb = text.b * tint.b / 255.0;
    const engine::Color4B ring = label->getOutlineColor();

    std::vector<double> under;
    int nearRing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color4B p = with.pixel(x, y), q = without.pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 24) continue;
            under.push_back(luminance(q.r, q.g, q.b));
            if (std::abs(p.r - ring.r) + std::abs(p.g - ring.g) + std::abs(p.b - ring.b) <= 60) ++nearRing;
        }
    if (under.size() < 4) return false;

    // Sizes on screen: the label's own units times its scale in the world.
    const engine::AffineTransform t = label->getNodeToWorldTransform();
    const double worldScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const double fontSize = label->getFontSize() * worldScale;
    const bool large = fontSize >= (label->isBold() ? 24 : 32) * uiScale - 0.01;
    // An outline counts when it is wide enough and the frame shows it: on a
    // renderer that drew no ring the glyphs still sit on the backdrop.
    const bool ringDrawn =
        label->getOutlineWidthOnScreen() >= 2 * uiScale - 0.01 && ring.a == 255 && nearRing >= int(under.size() / 6);

    std::nth_element(under.begin(), under.begin() + long(under.size() / 2), under.end());
    const double background = ringDrawn ? luminance(ring.r, ring.g, ring.b) : under[under.size() / 2];
    // A translucent fill is seen mixed with what is behind it.
    const double fill = alpha >= 1 ? luminance(fr, fg, fb) : alpha * luminance(fr, fg, fb) + (1 - alpha) * background;
    out.what = "\"" + label->getString() + "\" (" + pathOf(label) + ")";
    out.ratio = ratio(fill, background);
    out.needed = large ? 3.0 : 4.5;
    out.onOutline = ringDrawn;
    return true;
}

// The same, drawing the frame without the label itself.
inline bool measure(engine::Label* label, const render::Picture& with, double uiScale, Reading& out) {
    label->setVisible(false);
    const render::Picture without = render::capture();
    label->setVisible(true);
    return measure(label, with, without, uiScale, out);
}

}  // namespace contrast
