/*
 * Turns the engine's draw commands into calls on the page's Module.tbCanvas. beginFrame sets the
 * scales and canvas height that every later conversion reads, so it has to run before the frame's
 * draws and clips. The draw methods first drop commands that would show nothing, then send plain
 * numbers and a file id from fileId. Text also passes through the layout cache, which breaks it
 * into lines. Ids and layouts outlive the frame, while the corner and index vectors are scratch
 * space refilled by drawTriangles.
 */
#include "web/CanvasRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// The page's side (web/page.js): one call a command, the matrix already in canvas pixels.
EM_JS(void, tb_canvas_begin, (int width, int height, int r, int g, int b),
      { Module.tbCanvas.begin(width, height, r, g, b); });
EM_JS(void, tb_canvas_end, (), { Module.tbCanvas.end(); });
// UTF8ToString makes a JavaScript string of the path during the call, so the caller may pass the
// c_str() of a temporary.
EM_JS(void, tb_canvas_file, (int id, const char* path, int premultiplied),
      { Module.tbCanvas.file(id, UTF8ToString(path), premultiplied != 0); });
// dark: the two-colour tint's dark colour as 0xRRGGBB, or -1 for none.
EM_JS(void, tb_canvas_triangles,
      (int id, const float* corners, int cornerCount, const int* indices, int indexCount, int additive, int dark), {
          Module.tbCanvas.triangles(id, HEAPF32.subarray(corners >> 2, (corners >> 2) + cornerCount * 8),
                                    HEAP32.subarray(indices >> 2, (indices >> 2) + indexCount), additive != 0,
                                    dark < 0 ? null : [ (dark >> 16) & 255, (dark >> 8) & 255, dark & 255 ]);
      });
// flags is a bit set: 1 flips x, 2 flips y, 4 draws additively.
EM_JS(void, tb_canvas_image,
      (int id, double sx, double sy, double sw, double sh, double w, double h, double a, double b, double c, double d,
       double e, double f, int r, int g, int bl, int alpha, int flags),
      { Module.tbCanvas.image(id, sx, sy, sw, sh, w, h, a, b, c, d, e, f, r, g, bl, alpha, flags); });
EM_JS(void, tb_canvas_text,
      (int font, double size, int bold, const char* text, int bytes, double x, double y, double a, double b, double c,
       double d, double e, double f, int r, int g, int bl, int alpha),
      { Module.tbCanvas.text(font, size, bold, UTF8ToString(text, bytes), x, y, a, b, c, d, e, f, r, g, bl, alpha); });
// The outline and shadow of the next lines of text (width 0 and no shadow: none).
EM_JS(void, tb_canvas_text_style,
      (double outline, int or_, int og, int ob, int oa, int shadow, double dx, double dy, int sr, int sg, int sb,
       int sa),
      { Module.tbCanvas.textStyle(outline, or_, og, ob, oa, shadow, dx, dy, sr, sg, sb, sa); });
EM_JS(void, tb_canvas_rect,
      (double x, double y, double w, double h, double a, double b, double c, double d, double e, double f, int r, int g,
       int bl, int alpha),
      { Module.tbCanvas.rect(x, y, w, h, a, b, c, d, e, f, r, g, bl, alpha); });
// Takes canvas pixels with y down, already converted by pushClip; no matrix goes with it.
EM_JS(void, tb_canvas_clip, (double x, double y, double w, double h), { Module.tbCanvas.clip(x, y, w, h); });
EM_JS(void, tb_canvas_unclip, (), { Module.tbCanvas.unclip(); });

namespace web {

using engine::AffineTransform;

void CanvasRenderer::beginFrame(const engine::FrameInfo& frame) {
    // A design 640 wide on a frame 960 wide gives 1.5. An empty design size falls back to 1
    // instead of dividing by zero.
    scaleX_ = frame.designSize.width > 0 ? frame.frameSize.width / frame.designSize.width : 1;
    scaleY_ = frame.designSize.height > 0 ? frame.frameSize.height / frame.designSize.height : 1;
    canvasHeight_ = frame.frameSize.height;
    tb_canvas_begin(int(std::lround(frame.frameSize.width)), int(std::lround(frame.frameSize.height)),
                    frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
}

void CanvasRenderer::endFrame() { tb_canvas_end(); }

// Scales the world matrix and flips its y output. With a scale of 2 and a canvas 1000 high, ty =
// 100 becomes 1000 - 200 = 800. Only the output is flipped: points fed to the result are still
// local ones with y up, which is why drawText can pass baselines measured upwards.
AffineTransform CanvasRenderer::toCanvas(const AffineTransform& t) const {
    // x' = sx * x, y' = H - sy * y
    return {t.a * scaleX_,  -t.b * scaleY_, t.c * scaleX_,
            -t.d * scaleY_, t.tx * scaleX_, canvasHeight_ - t.ty * scaleY_};
}

int CanvasRenderer::fileId(std::string_view path, bool premultiplied) {
    // The suffix gives one file two ids when it is used both with and without premultiplied
    // colours.
    const std::string key = std::string(path) + (premultiplied ? "|p" : "");
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    // Ids start at 1 and stay unique because entries are never erased; an erase would let the size
    // repeat a number already given out.
    const int id = int(files_.size()) + 1;
    files_.emplace(key, id);
    tb_canvas_file(id, std::string(path).c_str(), premultiplied ? 1 : 0);
    return id;
}

void CanvasRenderer::drawQuad(const engine::QuadCommand& q) {
    if (q.texture.empty() || q.opacity == 0 || q.size.width <= 0 || q.size.height <= 0) return;
    const AffineTransform m = toCanvas(q.transform);
    // A quad flipped in x and drawn additively sends 1 + 4 = 5.
    const int flags = (q.flipX ? 1 : 0) | (q.flipY ? 2 : 0) | (q.additive ? 4 : 0);
    tb_canvas_image(fileId(q.texture, q.premultiplied), q.source.origin.x, q.source.origin.y, q.source.size.width,
                    q.source.size.height, q.size.width, q.size.height, m.a, m.b, m.c, m.d, m.tx, m.ty, q.color.r,
                    q.color.g, q.color.b, q.opacity, flags);
}

// The reference points into layouts_ and holds until a later call clears the map, so use it before
// asking for another layout.
const engine::TextLayout& CanvasRenderer::layout(const engine::TextCommand& t, float px) {
    std::string key;
    key.reserve(t.fontFile.size() + t.text.size() + 32);
    // The key must hold everything that changes the layout: font, pixel size, weight, wrap width
    // and text. The zero bytes keep neighbouring parts from running together, such as a wrap width
    // and a text that starts with a digit.
    key.append(t.fontFile).append(1, '\0').append(std::to_string(px)).append(1, t.bold ? 'b' : 'r');
    key.append(std::to_string(t.wrapWidth)).append(1, '\0').append(t.text);
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    // Counters change every frame: the kept layouts are dropped now and then rather than grow without end.
    if (layouts_.size() > 4096) layouts_.clear();
    return layouts_
        .emplace(std::move(key),
                 engine::layoutText(std::string(t.fontFile), px, std::string(t.text), t.wrapWidth, t.bold))
        .first->second;
}

void CanvasRenderer::drawText(const engine::TextCommand& t) {
    if (t.text.empty() || t.color.a == 0) return;
    // Whole pixels, and at least 1: 17.6 becomes 18 and 0.3 becomes 1. The same px goes to the
    // layout and to the page, so the measured widths belong to the size drawn.
    const float px = float(std::max(1L, std::lround(t.fontSize)));
    const engine::TextLayout& layout = this->layout(t, px);
    if (!layout.fontOk || layout.lines.empty()) return;
    const float total = layout.lineHeight * float(layout.lines.size());
    // The top of the first line in the label's local space (y up), as the window aligns it.
    float top = t.box.height;
    // With a box 100 high and 60 of text, top is 80, leaving 20 above and 20 below.
    if (t.vAlign == engine::TextVAlignment::CENTER) top = (t.box.height + total) / 2;
    else if (t.vAlign == engine::TextVAlignment::BOTTOM) top = total;
    const AffineTransform m = toCanvas(t.transform);
    const int font = fileId(t.fontFile);
    // Sent for every label, even one without outline or shadow, since the style stays in force for
    // the following lines and would otherwise carry over from the label before.
    tb_canvas_text_style(t.outlineSize, t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, t.outlineColor.a,
                         t.shadow ? 1 : 0, t.shadowOffset.width, t.shadowOffset.height, t.shadowColor.r,
                         t.shadowColor.g, t.shadowColor.b, t.shadowColor.a);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        // An empty line draws nothing but keeps its height, because the baseline is worked out
        // from i.
        if (line.empty()) continue;
        float x = 0;
        // A line wider than the box gives a negative x and sticks out equally on both sides.
        if (t.hAlign == engine::TextHAlignment::CENTER) x = (t.box.width - layout.widths[i]) / 2;
        else if (t.hAlign == engine::TextHAlignment::RIGHT) x = t.box.width - layout.widths[i];
        // With top 80, line height 30 and ascender 24 the baselines are 56, then 26.
        const float baseline = top - float(i) * layout.lineHeight - layout.ascender;
        tb_canvas_text(font, px, t.bold ? 1 : 0, line.data(), int(line.size()), x, baseline, m.a, m.b, m.c, m.d, m.tx,
                       m.ty, t.color.r, t.color.g, t.color.b, t.color.a);
    }
}

void CanvasRenderer::fillRect(const engine::RectCommand& r) {
    if (r.color.a == 0 || r.rect.size.width <= 0 || r.rect.size.height <= 0) return;
    const AffineTransform m = toCanvas(r.transform);
    tb_canvas_rect(r.rect.origin.x, r.rect.origin.y, r.rect.size.width, r.rect.size.height, m.a, m.b, m.c, m.d, m.tx,
                   m.ty, r.color.r, r.color.g, r.color.b, r.color.a);
}

void CanvasRenderer::drawTriangles(const engine::TrianglesCommand& t) {
    if (t.texture.empty() || !t.vertices || !t.indices || t.vertexCount == 0 || t.indexCount < 3) return;
    corners_.clear();
    indices_.clear();
    for (size_t i = 0; i < t.vertexCount; ++i) {
        const engine::TriangleVertex& v = t.vertices[i];
        // Eight floats a corner, the stride tb_canvas_triangles counts on. Positions are scaled
        // and flipped here directly, as this command carries no matrix of its own.
        corners_.insert(corners_.end(), {v.position.x * scaleX_, canvasHeight_ - v.position.y * scaleY_, v.uv.x, v.uv.y,
                                         float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a)});
    }
    // Whole triangles of corners that exist: a mesh read from a file may name others.
    for (size_t i = 0; i + 2 < t.indexCount; i += 3) {
        const int a = t.indices[i], b = t.indices[i + 1], c = t.indices[i + 2];
        const auto inside = [&](int k) { return k >= 0 && size_t(k) < t.vertexCount; };
        // One bad index drops its whole triangle, so the remaining indices stay in groups of
        // three.
        if (inside(a) && inside(b) && inside(c)) indices_.insert(indices_.end(), {a, b, c});
    }
    if (indices_.empty()) return;
    // Dark (16, 32, 48) packs to 0x102030. Black packs to 0, which stays distinct from the -1 for
    // no dark colour.
    const int dark = t.twoColour ? (t.dark.r << 16) | (t.dark.g << 8) | t.dark.b : -1;
    // The page receives views of these vectors' memory, not copies; the next drawTriangles
    // overwrites them.
    tb_canvas_triangles(fileId(t.texture, t.premultiplied), corners_.data(), int(t.vertexCount), indices_.data(),
                        int(indices_.size()), t.additive ? 1 : 0, dark);
}

// The rectangle's upper edge in the world becomes its top on the canvas: at scale 2 and height
// 1000, y from 100 to 300 gives top 400 and height 400.
void CanvasRenderer::pushClip(const engine::Rect& w) {
    tb_canvas_clip(w.origin.x * scaleX_, canvasHeight_ - w.getMaxY() * scaleY_, w.size.width * scaleX_,
                   w.size.height * scaleY_);
}

void CanvasRenderer::popClip() { tb_canvas_unclip(); }

}  // namespace web
