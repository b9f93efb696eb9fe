/*
 * Holds text with its font and box settings, and measures it again through relayout when the text,
 * font, size, weight or dimensions change. That step picks the font file and stores line count,
 * line height and content size. draw hands the renderer the same path, wrap width and bold flag
 * that were measured, so both work from equal input. Alignment and colour are only read in draw
 * and need no new layout.
 */
#include "engine/Label.h"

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
    // False means the font could not be opened; the settings are stored all the same.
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
        // A bold font file is preferred. Only when none is found is the regular file kept and
        // thickening asked for through the flag.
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
    // A dimension of zero or less takes its size from the text: three lines of height 20 with no
    // set height give a content height of 60.
    float w = _dimensions.width > 0 ? _dimensions.width : layout.maxWidth;
    float h = _dimensions.height > 0 ? _dimensions.height : _lines * layout.lineHeight;
    setContentSize(Size(w, h));
}

void Label::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
    if (_text.empty() || opacity == 0) return;
    TextCommand t;
    t.text = _text;
    t.fontFile = _fontPath;
    t.fontSize = _fontSize;
    t.bold = _embolden;
    t.box = _contentSize;
    t.hAlign = _hAlign;
    t.vAlign = _vAlign;
    t.wrapWidth = _dimensions.width;
    // Each product is formed as unsigned before dividing, since it would not fit in 8 bits: 200
    // tinted by 128 is 25600 / 255 = 100.
    t.color = Color4B(uint8_t(unsigned(_textColor.r) * color.r / 255), uint8_t(unsigned(_textColor.g) * color.g / 255),
                      uint8_t(unsigned(_textColor.b) * color.b / 255), uint8_t(unsigned(_textColor.a) * opacity / 255));
    t.transform = toWorld;
    renderer->drawText(t);
}

}  // namespace engine
