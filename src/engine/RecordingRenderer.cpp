/*
 * Turns each draw call into a Command and appends it to _commands, so the list keeps the exact
 * call order, clip pushes and pops included. Texts, texture names and triangle arrays are copied
 * because the incoming views and pointers are valid only during the call. beginFrame empties the
 * list, so a frame's commands stay readable until the next one begins.
 */
#include "engine/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::drawQuad(const QuadCommand& q) {
    Command c;
    c.kind = Kind::Quad;
    c.texture = std::string(q.texture);
    c.source = q.source;
    c.size = q.size;
    c.worldBox = q.transform.applyToRect(Rect(Vec2::ZERO, q.size));
    // Opacity goes in twice, as the alpha of color and on its own, so quads can be compared with
    // the kinds whose command carries only a Color4B.
    c.color = Color4B(q.color, q.opacity);
    c.opacity = q.opacity;
    c.additive = q.additive;
    c.premultiplied = q.premultiplied;
    _commands.push_back(std::move(c));
}

void RecordingRenderer::drawText(const TextCommand& t) {
    Command c;
    c.kind = Kind::Text;
    c.text = std::string(t.text);
    c.font = std::string(t.fontFile);
    c.size = t.box;
    c.fontSize = t.fontSize;
    c.worldBox = t.transform.applyToRect(Rect(Vec2::ZERO, t.box));
    c.color = t.color;
    c.opacity = t.color.a;
    _commands.push_back(std::move(c));
}

void RecordingRenderer::fillRect(const RectCommand& r) {
    Command c;
    c.kind = Kind::Rect;
    c.worldBox = r.transform.applyToRect(r.rect);
    c.color = r.color;
    c.opacity = r.color.a;
    _commands.push_back(std::move(c));
}

void RecordingRenderer::drawTriangles(const TrianglesCommand& t) {
    Command c;
    c.kind = Kind::Triangles;
    c.texture = std::string(t.texture);
    c.vertices.assign(t.vertices, t.vertices + t.vertexCount);
    c.indices.assign(t.indices, t.indices + t.indexCount);
    // With no vertices the command is still recorded, keeping its default box, colour and opacity.
    if (!c.vertices.empty()) {
        // Starts at the first vertex rather than at a default rectangle, which could pull a point
        // no vertex has into the box.
        Rect box(c.vertices[0].position, Size::ZERO);
        for (const auto& v : c.vertices) box = box.unionWithRect(Rect(v.position, Size::ZERO));
        c.worldBox = box;
        c.color = c.vertices[0].color;
        c.opacity = c.color.a;
    }
    c.additive = t.additive;
    c.premultiplied = t.premultiplied;
    c.twoColour = t.twoColour;
    c.dark = t.dark;
    _commands.push_back(std::move(c));
}

void RecordingRenderer::pushClip(const Rect& r) {
    Command c;
    c.kind = Kind::PushClip;
    // Stored as passed, not intersected with the enclosing clips.
    c.worldBox = r;
    _commands.push_back(std::move(c));
}

void RecordingRenderer::popClip() {
    Command c;
    c.kind = Kind::PopClip;
    _commands.push_back(std::move(c));
}

}  // namespace engine
