/*
 * Draws one line of text into an 8-bit coverage mask with FreeType. init loads the faces into
 * shared globals; render picks one, decodes the text and lays it out again at smaller sizes until
 * it fits. FreeType keeps the current size and glyph inside the face, so one mutex is held for the
 * whole of either call. Before a successful init, render returns an empty mask.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace assetgen {

namespace {
std::mutex gMutex;
FT_Library gLib = nullptr;
FT_Face gFaces[2] = {nullptr, nullptr};

// Decodes UTF-8, skipping malformed bytes.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's high bits give the length; a stray continuation byte gives 0 and is
        // skipped.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // Example: C3 A9 keeps 3 from the lead byte, then (3 << 6) | 0x29 gives E9.
        uint32_t cp = len == 1 ? c : (c & (0x7f >> len));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Two passes: the first finds the pen positions, and with them the mask width, and the second
// draws. Pen values are in 1/64 pixel.
TextMask renderAt(FT_Face face, const std::vector<uint32_t>& cps, int px) {
    TextMask m;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    int asc = int(face->size->metrics.ascender >> 6), desc = int(-face->size->metrics.descender >> 6);
    long pen = 0;
    FT_UInt prev = 0;
    bool kern = FT_HAS_KERNING(face);
    std::vector<long> xs;
    for (uint32_t cp : cps) {
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (kern && prev && gi) {
            FT_Vector d;
            FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &d);
            pen += d.x;
        }
        xs.push_back(pen);
        if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        prev = gi;
    }
    // Rounds up and adds a pixel on each side: a pen of 130 gives 3 + 2 = 5.
    m.width = int((pen + 63) >> 6) + 2;
    m.height = asc + desc;
    m.baseline = asc;
    m.pixels.assign(size_t(m.width) * size_t(m.height), 0);
    for (size_t i = 0; i < cps.size(); ++i) {
        FT_UInt gi = FT_Get_Char_Index(face, cps[i]);
        if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
        FT_Bitmap& bm = face->glyph->bitmap;
        int ox = int(xs[i] >> 6) + face->glyph->bitmap_left + 1, oy = asc - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                int tx = ox + int(x), ty = oy + int(y);
                if (tx < 0 || ty < 0 || tx >= m.width || ty >= m.height) continue;
                uint8_t v = bm.buffer[y * unsigned(std::abs(bm.pitch)) + x];
                uint8_t& d = m.pixels[size_t(ty) * size_t(m.width) + size_t(tx)];
                // The maximum lets touching glyphs overlap without erasing each other.
                d = std::max(d, v);
            }
    }
    return m;
}
}  // namespace

bool Text::init(const std::string& regular, const std::string& bold) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gLib && FT_Init_FreeType(&gLib) != 0) return false;
    if (!gFaces[0] && FT_New_Face(gLib, regular.c_str(), 0, &gFaces[0]) != 0) return false;
    // A missing bold face is not an error: render falls back to the regular one.
    if (!gFaces[1] && FT_New_Face(gLib, bold.c_str(), 0, &gFaces[1]) != 0) gFaces[1] = nullptr;
    return true;
}

TextMask Text::render(const std::string& text, float pixelSize, bool bold, float maxWidth) {
    std::lock_guard<std::mutex> lock(gMutex);
    FT_Face face = (bold && gFaces[1]) ? gFaces[1] : gFaces[0];
    if (!face || text.empty()) return {};
    auto cps = codepoints(text);
    int px = std::max(6, int(std::lround(pixelSize)));
    TextMask m = renderAt(face, cps, px);
    while (maxWidth > 0 && m.width > maxWidth && px > 6) {
        // The - 1 makes each round shrink: 40 px at width 200 for a limit of 150 goes to 29. At 6
        // px the loop stops even if the line is still too wide.
        px = std::max(6, int(px * std::max(0.5f, maxWidth / float(m.width))) - 1);
        m = renderAt(face, cps, px);
    }
    return m;
}

}  // namespace assetgen
