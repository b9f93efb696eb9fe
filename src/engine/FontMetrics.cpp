/*
 * Measures text and breaks it into lines with FreeType, or with a fixed width per character when
 * the font cannot be opened. layoutText() takes the font from a process-wide cache, sets its pixel
 * size, then splits the text at newlines and wraps each paragraph by measuring ever longer
 * candidates. The cached face carries its current size from call to call, so the size must be set
 * before anything is measured. The cache has no lock: calls must not overlap between threads.
 */
#include "engine/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

// sizeSet starts at -1, which no layout asks for (layoutText() raises sizes of 0 or less to 1), so
// the first layout sets the size.
struct Face {
    FT_Face face = nullptr;
    float sizeSet = -1;
    // What a character adds to a line's width in 1/64 pixel, its kerning
    // after the one before and its advance, by (size*64, previous codepoint
    // or none, codepoint): labels are measured again whenever their text
    // changes, and the same pairs come back.
    std::unordered_map<uint64_t, long> steps;
};

struct Library {
    FT_Library lib = nullptr;
    std::map<std::string, std::unique_ptr<Face>> faces;
    Library() { FT_Init_FreeType(&lib); }
    ~Library() {
        // Faces go before the library: FT_Done_FreeType frees the faces it still owns, and closing
        // one after that would touch freed memory.
        for (auto& kv : faces)
            if (kv.second && kv.second->face) FT_Done_Face(kv.second->face);
        if (lib) FT_Done_FreeType(lib);
    }
};

Library& library() {
    static Library l;
    return l;
}

// Never returns null: a font that failed to open is cached too, with a null face inside, so it is
// not tried again. Entries are not erased and live behind unique_ptr, so the pointer stays good
// while the map grows.
Face* faceFor(const std::string& path) {
    auto& lib = library();
    auto it = lib.faces.find(path);
    if (it != lib.faces.end()) return it->second.get();
    auto f = std::make_unique<Face>();
    if (!lib.lib || path.empty() || FT_New_Face(lib.lib, path.c_str(), 0, &f->face) != 0) {
        f->face = nullptr;
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            std::fprintf(stderr, "engine: font %s could not be opened; text is measured by estimate\n",
                         path.empty() ? "(missing)" : path.c_str());
    }
    Face* raw = f.get();
    lib.faces[path] = std::move(f);
    return raw;
}

// Decodes one UTF-8 sequence; invalid bytes come out as U+FFFD.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
    // i must be below s.size(); it moves on by at least one byte, so loops over a string end.
    unsigned char c = (unsigned char)s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. E2 82 AC: E2 & 0F = 2, then 2<<6|02 = 82,
    // then 82<<6|2C = 20AC (all hex).
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so E2 41 gives U+FFFD and then 'A'.
        if (i >= s.size() || ((unsigned char)s[i] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | ((unsigned char)s[i++] & 0x3F);
    }
    return cp;
}

// Expects the face to be set to this size already, since glyphs load at the face's current size.
struct Measurer {
    Face* face;
    float size;
    bool embolden;
    float estimate(uint32_t) const { return size * 0.55f; }
    float width(const std::string& text) {
        if (!face || !face->face) {
            float w = 0;
            for (size_t i = 0; i < text.size();) w += estimate(nextCodepoint(text, i));
            return w;
        }
        FT_Face f = face->face;
        // Summed in whole 1/64 pixels and converted once at the end, so long lines gather no
        // rounding error.
        long total = 0;
        const bool kern = FT_HAS_KERNING(f);
        // Size 24 adds 64/64, one pixel per character. It stays out of the cached step, so plain
        // and emboldened text share entries.
        const long extra = embolden ? std::lround(size * 64 / 24) : 0;
        const uint64_t size64 = uint64_t(std::lround(size * 64));
        constexpr uint64_t kNoPrevious = uint64_t(1) << 21;  // past every codepoint's 21 bits
        uint64_t previous = kNoPrevious;
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = nextCodepoint(text, i);
            // Codepoint in bits 0-20, previous in bits 21-42 (22 bits, to hold kNoPrevious), size
            // from bit 43 up. Size belongs in the key because advances change with it.
            const uint64_t key = size64 << 43 | previous << 21 | cp;
            auto it = face->steps.find(key);
            if (it == face->steps.end()) {
                long step = 0;
                const FT_UInt glyph = FT_Get_Char_Index(f, cp);
                const FT_UInt prev = previous == kNoPrevious ? 0 : FT_Get_Char_Index(f, FT_ULong(previous));
                if (kern && prev && glyph) {
                    FT_Vector delta;
                    if (FT_Get_Kerning(f, prev, glyph, FT_KERNING_DEFAULT, &delta) == 0) step += delta.x;
                }
                FT_Load_Glyph(f, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
                step += f->glyph->advance.x;
                it = face->steps.emplace(key, step).first;
            }
            total += it->second + extra;
            previous = cp;
        }
        return total / 64.0f;
    }
};

}  // namespace

std::string boldFontSibling(const std::string& path) {
    if (path.empty()) return "";
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot inside a folder name is no extension: "fonts.d/Main" has the stem "fonts.d/Main" and
    // an empty extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    std::string stem = path.substr(0, dot), ext = path.substr(dot);
    std::vector<std::string> candidates;
    const std::string regular = "-Regular";
    if (stem.size() > regular.size() && stem.compare(stem.size() - regular.size(), regular.size(), regular) == 0)
        candidates.push_back(stem.substr(0, stem.size() - regular.size()) + "-Bold" + ext);
    candidates.push_back(stem + "-bold" + ext);
    candidates.push_back(stem + "-Bold" + ext);
    candidates.push_back(stem + "bd" + ext);
    struct stat st;
    // The first candidate that exists as a regular file wins, so the order above is the order of
    // preference.
    for (auto& c : candidates)
        if (::stat(c.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return c;
    return "";
}

TextLayout layoutText(const std::string& fontPath, float size, const std::string& text, float wrapWidth,
                      bool embolden) {
    TextLayout out;
    if (size <= 0) size = 1;
    Face* face = faceFor(fontPath);
    out.fontOk = face && face->face;
    if (out.fontOk) {
        FT_Face f = face->face;
        if (face->sizeSet != size) {
            // At 72 dpi a point equals a pixel, so size is in pixels.
            FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
            face->sizeSet = size;
        }
        out.lineHeight = f->size->metrics.height / 64.0f;
        out.ascender = f->size->metrics.ascender / 64.0f;
    } else {
        // Without a font, size 20 gives a line height of 23 and an ascender of 18.
        out.lineHeight = size * 1.15f;
        out.ascender = size * 0.9f;
    }
    Measurer m{face, size, embolden};
    auto push = [&](const std::string& line) {
        float w = m.width(line);
        out.lines.push_back(line);
        out.widths.push_back(w);
        out.maxWidth = std::max(out.maxWidth, w);
    };
    // Empty text has no lines, yet its line height and ascender are filled in.
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0 || m.width(para) <= wrapWidth) {
            push(para);
        } else {
            // Greedy by words; a word wider than the box breaks between characters.
            std::string line;
            size_t i = 0;
            // The bound includes size(), as a paragraph ending in a space leaves an empty last
            // word.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                // With estimated widths at size 20 (11 per character) and a box of 80, "one two"
                // takes 77 and stays together; adding " three" makes 143, so "three" starts a new
                // line.
                if (m.width(candidate) <= wrapWidth) {
                    line = candidate;
                } else {
                    if (!line.empty()) push(line);
                    line.clear();
                    if (m.width(word) <= wrapWidth) {
                        line = word;
                    } else {
                        std::string piece;
                        for (size_t k = 0; k < word.size();) {
                            size_t from = k;
                            nextCodepoint(word, k);
                            std::string ch = word.substr(from, k - from);
                            // A piece takes at least one character even if that alone is too wide;
                            // otherwise empty lines would be pushed. Cutting where nextCodepoint()
                            // stops keeps UTF-8 sequences whole.
                            if (!piece.empty() && m.width(piece + ch) > wrapWidth) {
                                push(piece);
                                piece.clear();
                            }
                            piece += ch;
                        }
                        // The last piece is not pushed yet, so following words can still join its
                        // line.
                        line = piece;
                    }
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            push(line);
        }
        if (nl == std::string::npos) break;
        // Text ending in a newline comes round once more with an empty paragraph: "a\n" gives "a"
        // and "".
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
