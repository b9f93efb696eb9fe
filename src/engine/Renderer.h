#pragma once
// What nodes draw through. World space is the design space: origin bottom-
// left, y up, one unit one design pixel. A backend maps it to its target
// (the window flips y and scales by frame size / design size).
// Strings are views onto the nodes' own text, valid during the call only.
#include <cstddef>
#include <string_view>

#include "engine/Types.h"

namespace engine {

struct FrameInfo {
    Size designSize;  // world units shown
    Size frameSize;   // target pixels
    Color4B clearColor;
};

// An image (or part of one) on a quad: local (0,0)-(size) mapped by transform.
struct QuadCommand {
    std::string_view texture;   // full path of the image file
    Rect source;                // in image pixels, from the image's top-left corner
    Size size;                  // the quad in the node's local space
    AffineTransform transform;  // local -> world
    Color3B color;              // tint, multiplied in
    uint8_t opacity = 255;
    bool flipX = false, flipY = false;
    bool additive = false;       // its colour adds to what lies below (glows) instead of covering it
    bool premultiplied = false;  // the image file holds its colours multiplied by their alpha
};

// A corner of a textured triangle: where it lies in world space, the image
// pixel it shows (from the image's top-left corner, as QuadCommand::source)
// and the colour multiplied in (alpha included).
struct TriangleVertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

// Triangles cut from one image: skeleton meshes, clipped and two-colour
// parts. Three indices per triangle into `vertices`; the arrays belong to the
// caller and are valid during the call only.
struct TrianglesCommand {
    std::string_view texture;  // full path of the image file
    const TriangleVertex* vertices = nullptr;
    size_t vertexCount = 0;
    const int* indices = nullptr;
    size_t indexCount = 0;
    bool additive = false;
    bool premultiplied = false;  // as QuadCommand::premultiplied
    // Two-colour tint: the image's white takes the vertex colour and its
    // black takes `dark` (each channel in between mixes the two).
    bool twoColour = false;
    Color3B dark = Color3B(0, 0, 0);
};

// Text laid out in a box: local (0,0)-(box) mapped by transform.
struct TextCommand {
    std::string_view text;
    std::string_view fontFile;  // full path of the TTF file (already the bold file when one exists)
    float fontSize = 12;        // points = pixels
    bool bold = false;          // embolden (when there is no bold file)
    Size box;                   // the area the text is aligned in
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float wrapWidth = 0;        // 0: break only at newlines
    Color4B color;              // text colour with the node's tint and opacity applied
    AffineTransform transform;  // local -> world
    // A ring of this width (local units) round every glyph, drawn under the fill; 0: none.
    float outlineSize = 0;
    Color4B outlineColor;  // with the node's opacity applied
    // A copy of the text in this colour, moved by the offset (local units), under the rest.
    bool shadow = false;
    Color4B shadowColor;
    Size shadowOffset;
};

struct RectCommand {
    Rect rect;                  // in the node's local space
    AffineTransform transform;  // local -> world
    Color4B color;              // alpha includes the node's opacity
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void endFrame() = 0;
    virtual void drawQuad(const QuadCommand& quad) = 0;
    virtual void drawText(const TextCommand& text) = 0;
    virtual void fillRect(const RectCommand& rect) = 0;
    // A backend that cannot draw triangles leaves them out (the default).
    virtual void drawTriangles(const TrianglesCommand& triangles) { (void)triangles; }
    // Limits drawing to a world-space rectangle (intersected with the enclosing clip).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

// Draws nothing.
class NullRenderer : public Renderer {
public:
    void beginFrame(const FrameInfo&) override {}
    void endFrame() override {}
    void drawQuad(const QuadCommand&) override {}
    void drawText(const TextCommand&) override {}
    void fillRect(const RectCommand&) override {}
    void drawTriangles(const TrianglesCommand&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

}  // namespace engine
