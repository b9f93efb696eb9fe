/*
 * Holds a text with its font, box and colours, measures it, and hands it to the renderer. Changes
 * to text, font, boldness or box go through relayout(), which finds the font file and sets the
 * content size; colours and alignment are only read in draw(). relayout() also stores the resolved
 * path and the embolden flag, so draw() names the same font that was measured.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/FontMetrics.h"
#include "engine/Renderer.h"

namespace engine {

Label* Label::create() {
    auto* l = new Label();
    l->init();
    l->autorelease();
    return l;
}

// The label is returned even when the font could not be opened; hasFont() tells.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    l->initWithTTF(text, fontFile, fontSize, dimensions, h, v);
    l->autorelease();
    return l;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dims,
                        TextHAlignment h, TextVAlignment v) {
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dims;
    _hAlign = h;
    _vAlign = v;
    relayout();
    // False reports only the font: the fields are set and the layout is done by estimate.
    return _fontOk;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    _fontFile = fontFile;
    _fontSize = fontSize;
    relayout();
}

void Label::setFontSize(float size) {
    _fontSize = size;
    relayout();
}

void Label::enableBold() {
    if (_bold) return;
    _bold = true;
    relayout();
}

void Label::disableBold() {
    if (!_bold) return;
    _bold = false;
    relayout();
}

void Label::setDimensions(float w, float h) {
    _dimensions = Size(w, h);
    relayout();
}

void Label::relayout() {
    std::string path = FileUtils::getInstance()->fullPathForFilename(_fontFile);
    bool embolden = false;
    if (_bold) {
        // Needs the resolved path, because the sibling is looked for on disk beside it.
        std::string boldPath = boldFontSibling(path);
        if (!boldPath.empty()) path = boldPath;
        else embolden = true;
    }
    _fontPath = path;
    _embolden = embolden;
    TextLayout layout = layoutText(path, _fontSize, _text, _dimensions.width, embolden);
    _fontOk = layout.fontOk;
    _lines = int(layout.lines.size());
    _lineHeight = layout.lineHeight;
    // A dimension of 0 means "as measured": two lines of height 23 give a height of 46. A set
    // width is kept even if the lines are narrower.
    float w = _dimensions.width > 0 ? _dimensions.width : layout.maxWidth;
    float h = _dimensions.height > 0 ? _dimensions.height : _lines * layout.lineHeight;
    setContentSize(Size(w, h));
}

int Label::outlineSizeAt(float worldScale) const {
    // The default size of -1 from enableOutline() ends up as 0, no outline.
    if (_outlineOnScreen <= 0) return std::max(0, _outlineSize);
    if (worldScale <= 0) return 0;
    // The small allowance keeps an exact fit (2 units at scale 1) from rounding up.
    return int(std::ceil(_outlineOnScreen / worldScale - 0.01f));
}

float Label::getOutlineWidthOnScreen() const {
    const AffineTransform t = getNodeToWorldTransform();
    // The root of the determinant is the mean scale: 2 by 0.5 gives 1. Rotation leaves it alone,
    // and fabs covers mirrored labels.
    const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    return float(outlineSizeAt(scale)) * scale;
}

void Label::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
    if (_text.empty() || opacity == 0) return;
    TextCommand t;
    t.text = _text;
    t.fontFile = _fontPath;
    t.fontSize = _fontSize;
    // Not _bold: a bold font file already has the weight and must not be widened again.
    t.bold = _embolden;
    t.box = _contentSize;
    t.hAlign = _hAlign;
    t.vAlign = _vAlign;
    t.wrapWidth = _dimensions.width;
    // Each channel is scaled by the tint: 200 under a tint of 128 gives 25600 / 255 = 100. Opacity
    // acts on alpha alone.
    t.color = Color4B(uint8_t(unsigned(_textColor.r) * color.r / 255), uint8_t(unsigned(_textColor.g) * color.g / 255),
                      uint8_t(unsigned(_textColor.b) * color.b / 255), uint8_t(unsigned(_textColor.a) * opacity / 255));
    t.transform = toWorld;
    // Outline and shadow fade with the label but do not take its tint.
    const auto faded = [opacity](Color4B c) {
        c.a = uint8_t(unsigned(c.a) * opacity / 255);
        return c;
    };
    const int outline = outlineSizeAt(std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c)));
    if (outline > 0 && _outlineColor.a > 0) {
        t.outlineSize = float(outline);
        t.outlineColor = faded(_outlineColor);
    }
    if (_shadow && _shadowColor.a > 0) {
        t.shadow = true;
        t.shadowColor = faded(_shadowColor);
        t.shadowOffset = _shadowOffset;
    }
    renderer->drawText(t);
}

}  // namespace engine
