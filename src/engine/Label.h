#pragma once
// Text in a TTF font at a point size, measured with the real font so layout
// is the same headless and in the window. With dimensions, text wraps to the
// box width and is aligned inside the box.
#include <string>

#include "engine/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setTTFFont(const std::string& fontFile, float fontSize);
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    const std::string& getFontFile() const { return _fontFile; }
    // The game asks for bold: the font's bold sibling file when there is one.
    void enableBold();
    void disableBold();
    bool isBold() const { return _bold; }
    void setDimensions(float width, float height);
    void setDimensions(const Size& s) { setDimensions(s.width, s.height); }
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float w) { setDimensions(w, _dimensions.height); }
    void setHeight(float h) { setDimensions(_dimensions.width, h); }
    void setAlignment(TextHAlignment h) { _hAlign = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        _hAlign = h;
        _vAlign = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { _hAlign = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlign = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    // Text colour (with alpha); setColor tints on top of it.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int size = -1) {
        _outlineColor = color;
        _outlineSize = size;
        _outlineOnScreen = 0;
    }
    // An outline of a width on screen (world units) whatever scale the label
    // is drawn at: rounded up to whole units of the label's own text.
    void enableOutlineOnScreen(const Color4B& color, float worldWidth) {
        _outlineColor = color;
        _outlineSize = 0;
        _outlineOnScreen = worldWidth;
    }
    // The outline's width in world units as the label is drawn now (0: none).
    float getOutlineWidthOnScreen() const;
    const Color4B& getOutlineColor() const { return _outlineColor; }
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2)) {
        _shadowColor = color;
        _shadowOffset = offset;
        _shadow = true;
    }
    // Lines after wrapping.
    int getStringNumLines() const { return _lines; }
    // Height of one line of text.
    float getLineHeight() const { return _lineHeight; }
    // True when the font file could be opened.
    bool hasFont() const { return _fontOk; }

    const char* getKind() const override { return "Label"; }
    void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) override;

protected:
    Label() { _anchorPoint = Vec2(0.5f, 0.5f); }
    void relayout();
    std::string _text, _fontFile, _fontPath;
    float _fontSize = 12;
    bool _bold = false, _fontOk = false, _shadow = false;
    bool _embolden = false;  // bold asked for and no bold font file found
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor, _shadowColor;
    int _outlineSize = 0;
    float _outlineOnScreen = 0;  // world units; used instead of _outlineSize when set
    int outlineSizeAt(float worldScale) const;
    Size _shadowOffset;
    int _lines = 0;
    float _lineHeight = 0;
};

}  // namespace engine
