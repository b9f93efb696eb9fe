#pragma once
// Text measurement with FreeType: line height, advances with kerning, and
// greedy word wrapping. Shared by Label and anything that lays out text.
#include <string>
#include <vector>

namespace engine {

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> widths;
    float lineHeight = 0;
    float ascender = 0;
    float maxWidth = 0;
    bool fontOk = false;
};

// Looks up the bold sibling of a font file ("arial.ttf" -> "arial-bold.ttf",
// "X-Regular.ttf" -> "X-Bold.ttf"); "" when there is none.
std::string boldFontSibling(const std::string& fontPath);

// Lays out UTF-8 text at a pixel size; wrapWidth 0 breaks only at newlines.
// emboldenExtra widens each glyph (a bold look without a bold file).
TextLayout layoutText(const std::string& fontPath, float size, const std::string& text, float wrapWidth, bool embolden);

}  // namespace engine
