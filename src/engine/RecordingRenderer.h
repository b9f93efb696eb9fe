#pragma once
// Keeps the draw commands of the last frame, for tests.
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class RecordingRenderer : public Renderer {
public:
    enum class Kind { Quad, Text, Rect, PushClip, PopClip, Triangles };
    struct Command {
        Kind kind = Kind::Quad;
        std::string texture, text, font;  // copies
        Rect source;                      // quad source rect
        Rect worldBox;                    // the command's area in world space (clip: the clip rect)
        Size size;
        Color4B color;
        uint8_t opacity = 255;
        float fontSize = 0;
        bool additive = false;
        bool premultiplied = false;
        // Triangles: copies of the vertices and indices, and the dark colour.
        std::vector<TriangleVertex> vertices;
        std::vector<int> indices;
        bool twoColour = false;
        Color3B dark = Color3B(0, 0, 0);
    };
    void beginFrame(const FrameInfo& frame) override {
        _commands.clear();
        _frame = frame;
        ++_frames;
    }
    void endFrame() override {}
    void drawQuad(const QuadCommand& q) override;
    void drawText(const TextCommand& t) override;
    void fillRect(const RectCommand& r) override;
    void drawTriangles(const TrianglesCommand& t) override;
    void pushClip(const Rect& r) override;
    void popClip() override;
    const std::vector<Command>& commands() const { return _commands; }
    const FrameInfo& frame() const { return _frame; }
    int frames() const { return _frames; }

private:
    std::vector<Command> _commands;
    FrameInfo _frame;
    int _frames = 0;
};

}  // namespace engine
