#pragma once
// The draw commands on the page's 2D canvas. Images and fonts are the files
// of the in-memory file system, handed to the page once by id; text is laid
// out here by FreeType (the same lines and widths as the native build) and the
// page draws each line in the game's own font.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FontMetrics.h"
#include "engine/Renderer.h"

namespace web {

class CanvasRenderer : public engine::Renderer {
public:
    void beginFrame(const engine::FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(const engine::QuadCommand& quad) override;
    void drawText(const engine::TextCommand& text) override;
    void fillRect(const engine::RectCommand& rect) override;
    void drawTriangles(const engine::TrianglesCommand& triangles) override;
    void pushClip(const engine::Rect& worldRect) override;
    void popClip() override;

private:
    // World (y up, design units) to canvas pixels (y down).
    engine::AffineTransform toCanvas(const engine::AffineTransform& toWorld) const;
    // The page loads a file the first time it is named; an image whose colours
    // are premultiplied by their alpha is another entry, divided back on loading.
    int fileId(std::string_view path, bool premultiplied = false);
    // Labels draw the same text frame after frame: its layout is kept, not redone.
    const engine::TextLayout& layout(const engine::TextCommand& text, float px);

    std::unordered_map<std::string, int> files_;
    std::unordered_map<std::string, engine::TextLayout> layouts_;
    std::vector<float> corners_;  // the triangles' corners for the page, kept between calls
    std::vector<int> indices_;
    float scaleX_ = 1, scaleY_ = 1, canvasHeight_ = 0;
};

}  // namespace web
