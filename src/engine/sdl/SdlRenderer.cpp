/*
 * Turns draw commands for images, text, triangles and filled rectangles into SDL render calls.
 * Draws belong between beginFrame(), which sets the scale from design units to target pixels and
 * clears the target, and endFrame(), which sweeps stale cache entries from time to time. Positions
 * arrive with y up and pass through toTarget(), which flips them to SDL's y down. Images and fonts
 * stay cached until the destructor, while text lines, layouts and scaled copies carry the number
 * of the frame that last used them and expire. A software renderer gets extra paths that trade
 * memory for cheaper copies.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

// The static runs its initialiser once, so a failed start is reported once and later calls return
// the same false. Only SDL_ttf needs starting; reading PNG files takes no set-up.
bool ensureSdlTextAndImages() {
    static const bool ok = [] {
        bool good = true;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            std::fprintf(stderr, "tapbattle: cannot start SDL_ttf: %s\n", TTF_GetError());
            good = false;
        }
        return good;
    }();
    return ok;
}

namespace {

constexpr float kEps = 1e-4f;

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

float dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

// Splits text into the lines it is drawn as: at every newline, and where a
// line would grow wider than wrapWidth, at the last space before that (a word
// wider than the box alone is broken between characters).
std::vector<std::string> wrapLines(TTF_Font* font, std::string_view text, float wrapWidth) {
    std::vector<std::string> lines;
    // Empty text and text that cannot be measured both count as width 0, so a measuring failure
    // leaves a line unbroken rather than splitting it at random.
    auto width = [font](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string paragraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        // A wrap width of 0 or less turns wrapping off. An empty paragraph takes this branch too
        // and is kept as an empty line, so blank lines in the text still take up height.
        if (wrapWidth <= 0 || width(paragraph) <= wrapWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t sp = paragraph.find(' ', i);
                std::string word = paragraph.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                // Words are added greedily. If "aa bb" fits and "aa bb cc" does not, "aa bb"
                // becomes a line and "cc" starts the next; the space at the break is dropped.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (width(candidate) <= wrapWidth) {
                    line = candidate;
                } else {
                    if (!line.empty()) lines.push_back(line);
                    line.clear();
                    // The word alone may still be too wide: cut it at UTF-8 character starts.
                    while (width(word) > wrapWidth && word.size() > 1) {
                        size_t cut = 0, next = 0;
                        while (next < word.size()) {
                            size_t n = next + 1;
                            while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
                            // The first character is accepted even when it is too wide by itself
                            // (cut is still 0 then), so each pass takes at least one character and
                            // the loop ends.
                            if (cut > 0 && width(word.substr(0, n)) > wrapWidth) break;
                            cut = n;
                            next = n;
                        }
                        // A cut that covers the whole word means a single character wider than the
                        // box: it stays as it is.
                        if (cut == 0 || cut >= word.size()) break;
                        lines.push_back(word.substr(0, cut));
                        word.erase(0, cut);
                    }
                    // What is left of the word starts the next line, and later words may still
                    // join it.
                    line = word;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos) break;
        // After a newline at the very end of the text, start equals its size, so the next pass
        // adds one last empty line.
        start = nl + 1;
    }
    return lines;
}

}  // namespace

// The SDL renderer is borrowed: the destructor does not destroy it. _prescale is set only for a
// software renderer, and it decides whether pixel surfaces are kept beside the textures for
// scaledCopy().
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    ensureSdlTextAndImages();
    SDL_RendererInfo info;
    _prescale = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the SDL renderer still exists, since the textures belong to it. Images, text
// lines and fonts that failed to load are cached as null, hence the checks; solids and scaled
// copies are stored only when they were made.
SdlRenderer::~SdlRenderer() {
    for (Solid& solid : _solids) SDL_DestroyTexture(solid.texture);
    for (auto& [key, img] : _images) {
        if (img.texture) SDL_DestroyTexture(img.texture);
        if (img.inverted) SDL_DestroyTexture(img.inverted);
        if (img.pixels) SDL_FreeSurface(img.pixels);
    }
    for (auto& [key, t] : _texts) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.pixels) SDL_FreeSurface(t.pixels);
    }
    for (auto& [key, sc] : _scaled) SDL_DestroyTexture(sc.texture);
    for (auto& [key, f] : _fonts)
        if (f) TTF_CloseFont(f);
}

void SdlRenderer::beginFrame(const FrameInfo& frame) {
    _frame = frame;
    ++_frameNumber;
    // Target pixels per design unit on each axis: a 720 wide design on a 1080 wide frame gives
    // 1.5. An empty design size falls back to 1 instead of dividing by zero.
    _sx = frame.designSize.width > 0 ? frame.frameSize.width / frame.designSize.width : 1;
    _sy = frame.designSize.height > 0 ? frame.frameSize.height / frame.designSize.height : 1;
    // A clip left over from an unbalanced push in the last frame must not cut into this one.
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::endFrame() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clips.clear();
    // Both sweeps run in the same frame with the same age limit for a reason: scaled copies are
    // keyed by the address of their source surface. A copy of a text line is never used later than
    // the line itself, so it goes no later than the surface, and a new surface at that address
    // cannot pick up an old copy.
    if (_frameNumber % 30 == 0) {
        dropStaleText();
        dropStaleScaled();
    }
}

void SdlRenderer::dropStaleScaled() {
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (_frameNumber - it->second.lastFrame > kTextKeepFrames) {
            _scaledPixels -= size_t(it->second.pixels);
            SDL_DestroyTexture(it->second.texture);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
    // An entry older than the previous frame no longer counts as a repeat in scaledCopy(), so
    // keeping it would only take up memory.
    for (auto it = _scaleSeen.begin(); it != _scaleSeen.end();)
        it = _frameNumber - it->second > 1 ? _scaleSeen.erase(it) : std::next(it);
}

// Gives a copy of the region already scaled to w x h, or null when the caller should let the
// renderer scale. The first request for a size only notes the frame. A size asked for in frame 10
// and again in frame 11 is built in frame 11 and found in the cache after that; asked for in 10
// and then 12, it starts over.
SDL_Texture* SdlRenderer::scaledCopy(SDL_Surface* pixels, const SDL_Rect& src, int w, int h) {
    // One copy may take at most a quarter of the budget, so a single large picture cannot push out
    // all the others.
    if (!_prescale || !pixels || w <= 0 || h <= 0 || size_t(w) * size_t(h) > kScaledBudget / 4) return nullptr;
    char key[96];
    std::snprintf(key, sizeof key, "%p|%d,%d,%d,%d|%dx%d", static_cast<void*>(pixels), src.x, src.y, src.w, src.h, w,
                  h);
    const std::string_view name(key);
    auto it = _scaled.find(name);
    if (it != _scaled.end()) {
        it->second.lastFrame = _frameNumber;
        return it->second.texture;
    }
    // Only sizes that stay: a scale animation passes through each size once.
    auto seen = _scaleSeen.find(name);
    if (seen == _scaleSeen.end() || _frameNumber - seen->second > 1) {
        if (seen == _scaleSeen.end()) _scaleSeen.emplace(name, _frameNumber);
        else seen->second = _frameNumber;
        return nullptr;
    }
    // Removed before the copy is built: if building fails, the size has to be seen twice again
    // before the next try.
    _scaleSeen.erase(seen);
    // The region is cut out into a surface of its own, so the linear filter cannot blend in
    // neighbouring pixels of a shared sheet.
    SDL_Surface* region = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    if (region && out) {
        // Without this the blit would blend onto the empty region and the copy would lose the
        // source's own alpha.
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_Rect from = src;
        if (SDL_BlitSurface(pixels, &from, region, nullptr) == 0 &&
            SDL_SoftStretchLinear(region, nullptr, out, nullptr) == 0)
            texture = SDL_CreateTextureFromSurface(_renderer, out);
    }
    if (region) SDL_FreeSurface(region);
    if (out) SDL_FreeSurface(out);
    if (!texture) return nullptr;
    // Over budget: the copies drawn longest ago go first.
    while (_scaledPixels + size_t(w) * size_t(h) > kScaledBudget && !_scaled.empty()) {
        auto oldest = std::min_element(_scaled.begin(), _scaled.end(), [](const auto& a, const auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        _scaledPixels -= size_t(oldest->second.pixels);
        SDL_DestroyTexture(oldest->second.texture);
        _scaled.erase(oldest);
    }
    _scaled.emplace(key, Scaled{texture, w * h, _frameNumber});
    _scaledPixels += size_t(w) * size_t(h);
    return texture;
}

void SdlRenderer::dropStaleText() {
    // A layout goes with its lines: it is drawn whenever they are.
    for (auto it = _layouts.begin(); it != _layouts.end();)
        it = _frameNumber - it->second.lastFrame > kTextKeepFrames ? _layouts.erase(it) : std::next(it);
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frameNumber - it->second.lastFrame > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns a texture filled with one colour and at least w x h in size, or null when that is too
// large or SDL cannot make it; the caller then fills the plain way. The list is ordered by last
// use and cut to kSolidKeep colours from its far end.
SDL_Texture* SdlRenderer::solidTexture(const Color4B& c, int w, int h) {
    // Packed the way an ARGB8888 pixel is, so the same number serves as key and as fill value:
    // black at alpha 128 is 0x80000000.
    const uint32_t key = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    for (auto it = _solids.begin(); it != _solids.end(); ++it)
        if (it->colour == key && w <= it->width && h <= it->height) {
            _solids.splice(_solids.begin(), _solids, it);  // most recently used first
            return it->texture;
        }
    // At least the frame, so one texture serves every fill of that colour.
    const int nw = std::max(w, int(_frame.frameSize.width)), nh = std::max(h, int(_frame.frameSize.height));
    if (nw > 8192 || nh > 8192) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, key);
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The search above found no texture of this colour that is large enough, so one that is still
    // listed is too small and the new one replaces it.
    for (auto it = _solids.begin(); it != _solids.end();)
        if (it->colour == key) {  // a smaller one of the same colour
            SDL_DestroyTexture(it->texture);
            it = _solids.erase(it);
        } else {
            ++it;
        }
    _solids.push_front(Solid{key, nw, nh, t});
    while (_solids.size() > kSolidKeep) {
        SDL_DestroyTexture(_solids.back().texture);
        _solids.pop_back();
    }
    return t;
}

// Takes the bounds of a shape in target pixels, y down, and tells whether none of it can show.
// Clips on the stack are already cut to their outer ones, so the innermost is enough.
bool SdlRenderer::outOfSight(float x0, float y0, float x1, float y1) const {
    // The part of the target drawn into: the frame, or the innermost clip.
    float left = 0, top = 0, right = _frame.frameSize.width, bottom = _frame.frameSize.height;
    if (!_clips.empty()) {
        const Rect& c = _clips.back();
        left = std::max(left, c.getMinX());
        top = std::max(top, c.getMinY());
        right = std::min(right, c.getMaxX());
        bottom = std::min(bottom, c.getMaxY());
    }
    // A pixel of margin: what touches the edge is drawn as before.
    return x1 < left - 1 || x0 > right + 1 || y1 < top - 1 || y0 > bottom + 1;
}

// World y grows upwards and target y downwards. With a design height of 1280 and a scale of 1.5,
// world (100, 1180) becomes (150, 150).
Vec2 SdlRenderer::toTarget(const Vec2& world) const {
    return {world.x * _sx, (_frame.designSize.height - world.y) * _sy};
}

namespace {

// The cache key of an image stored with premultiplied colours: its path and this.
constexpr std::string_view kPremultiplied = "\n(premultiplied)";

// Turns a cache key back into the file path by cutting the suffix off its end; a key without the
// suffix comes back unchanged.
std::string_view pathOf(std::string_view key) {
    return key.size() >= kPremultiplied.size() && key.substr(key.size() - kPremultiplied.size()) == kPremultiplied
               ? key.substr(0, key.size() - kPremultiplied.size())
               : key;
}

// An image of 32-bit pixels (alpha in the top byte) loaded from a file, its
// colours divided by alpha when the file holds them premultiplied, so that
// plain alpha blending draws it right.
// The game's images are PNG files alone: libpng reads them straight into a
// surface, where an image library for every format would load a dozen
// decoders' libraries at every start. Null, with SDL's error set to libpng's
// reason, when the file is missing or not a PNG it can read.
SDL_Surface* readPng(const std::string& path) {
    // libpng's simplified interface wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        // The message lives inside the struct, so it is copied into SDL's error before anything
        // else is done with it.
        SDL_SetError("%s", image.message);
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;  // the bytes of SDL's BGRA32
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32, SDL_PIXELFORMAT_BGRA32);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    // Frees what it allocated whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        SDL_SetError("%s", image.message);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// The caller owns the surface and must free it. An empty path gives null without touching SDL's
// error.
SDL_Surface* loadArgb(std::string_view path, bool premultiplied) {
    SDL_Surface* loaded = path.empty() ? nullptr : readPng(std::string(path));
    if (!loaded) return nullptr;
    SDL_Surface* rgba = loaded;
    // On a little-endian machine BGRA32 and ARGB8888 are the same format, so the conversion is
    // needed only on big-endian ones.
    if (loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba || !premultiplied) return rgba;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Alpha 0 would divide by zero and has no colour to recover; at 255 the stored colour
            // is already the plain one.
            if (a == 0 || a == 255) continue;
            // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 x 255 + 64) / 128
            // = 128. A colour larger than its alpha would come out above 255 and spill into the
            // next channel, so it is capped.
            auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | straight(p >> 16 & 0xFF) << 16 | straight(p >> 8 & 0xFF) << 8 | straight(p & 0xFF);
        }
    }
    SDL_UnlockSurface(rgba);
    return rgba;
}

}  // namespace

// Finds the image or loads it on first use. A failed load is stored as well, with a null texture,
// so the file is tried and reported once and callers must check the texture.
SdlRenderer::Image& SdlRenderer::image(std::string_view path, bool premultiplied) {
    // Found by the path itself (or in a buffer kept for the purpose) without
    // making a string for every quad.
    std::string_view name = path;
    if (premultiplied) name = _imageKey.assign(path).append(kPremultiplied);
    auto it = _images.find(name);
    if (it != _images.end()) return it->second;
    // The view may point into _imageKey, which the next premultiplied lookup overwrites, so the
    // map gets its own string.
    std::string key(name);
    Image img;
    if (SDL_Surface* rgba = loadArgb(path, premultiplied)) {
        img.width = rgba->w;
        img.height = rgba->h;
        // Opaque until a pixel proves otherwise. drawTexture() uses this to copy without blending,
        // so a single translucent pixel must clear it.
        img.opaque = true;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h && img.opaque; ++y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    img.opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(rgba);
        img.texture = SDL_CreateTextureFromSurface(_renderer, rgba);
        // The surface stays in memory only as the source for scaledCopy(); without prescaling, the
        // texture is all that is needed.
        if (_prescale && img.texture) img.pixels = rgba;
        else SDL_FreeSurface(rgba);
    }
    if (!img.texture && std::find(_reported.begin(), _reported.end(), key) == _reported.end()) {
        _reported.push_back(key);
        std::fprintf(stderr, "tapbattle: cannot draw image '%s': %s\n", std::string(path).c_str(),
                     path.empty() ? "no file" : SDL_GetError());
    }
    return _images.emplace(std::move(key), img).first->second;
}

// Bold and outline are settings of the open font itself, so each combination of path, size, style
// and outline gets its own TTF_Font. Sharing one would change text drawn with the other setting. A
// null result is cached too.
TTF_Font* SdlRenderer::font(std::string_view path, int pixelSize, bool bold, int outline) {
    std::string key = std::string(path) + '|' + std::to_string(pixelSize) + (bold ? "|b" : "") +
                      (outline > 0 ? "|o" + std::to_string(outline) : "");
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(std::string(path).c_str(), pixelSize);
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (!f && std::find(_reported.begin(), _reported.end(), key) == _reported.end()) {
        _reported.push_back(key);
        std::fprintf(stderr, "tapbattle: cannot open font '%s': %s\n", std::string(path).c_str(),
                     path.empty() ? "no file" : TTF_GetError());
    }
    _fonts.emplace(std::move(key), f);
    return f;
}

// Renders a line on first use and finds it by key afterwards. The key must therefore name all that
// changes the pixels: font file, size, bold, outline, colour and the text. The result is null when
// rendering failed, and that failure is kept until the entry expires.
SdlRenderer::TextLine* SdlRenderer::textLine(TTF_Font* f, const std::string& key, const std::string& line,
                                             const Color3B& colour) {
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        TextLine t;
        // Glyphs in their colour: copies without a tint are the fast ones.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
        if (s) {
            t.width = s->w;
            t.height = s->h;
            t.texture = SDL_CreateTextureFromSurface(_renderer, s);
            if (_prescale && t.texture) t.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
        it = _texts.emplace(key, t).first;
    }
    it->second.lastFrame = _frameNumber;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer::drawTexture(SDL_Texture* texture, SDL_Surface* pixels, int texW, int texH, const Rect& source,
                              const Size& size, const AffineTransform& toWorld, Color4B tint, bool opaque, bool flipX,
                              bool flipY, bool additive) {
    if (!texture || tint.a == 0 || size.width <= 0 || size.height <= 0) return;
    if (!_clips.empty() && (_clips.back().size.width <= 0 || _clips.back().size.height <= 0)) return;

    // Source rectangle in texture pixels, clamped to the image.
    float sx0 = source.size.width > 0 ? source.origin.x : 0;
    float sy0 = source.size.height > 0 ? source.origin.y : 0;
    float sx1 = source.size.width > 0 ? source.getMaxX() : texW;
    float sy1 = source.size.height > 0 ? source.getMaxY() : texH;
    sx0 = std::clamp(sx0, 0.f, float(texW));
    sx1 = std::clamp(sx1, 0.f, float(texW));
    sy0 = std::clamp(sy0, 0.f, float(texH));
    sy1 = std::clamp(sy1, 0.f, float(texH));
    if (sx1 - sx0 <= 0 || sy1 - sy0 <= 0) return;

    // Corners in target pixels: p0 = local origin (image bottom-left), u along
    // local x, v along local y (towards the image's top row).
    const Vec2 p0 = toTarget(toWorld.apply({0, 0}));
    const Vec2 u = toTarget(toWorld.apply({size.width, 0})) - p0;
    const Vec2 v = toTarget(toWorld.apply({0, size.height})) - p0;
    const float lu = u.length(), lv = v.length();
    if (lu < kEps || lv < kEps) return;
    // Wholly outside the target or the clip: the software renderer would
    // still rotate or scale it before finding nothing to blend.
    const bool hidden = outOfSight(std::min({p0.x, p0.x + u.x, p0.x + v.x, p0.x + u.x + v.x}),
                                   std::min({p0.y, p0.y + u.y, p0.y + v.y, p0.y + u.y + v.y}),
                                   std::max({p0.x, p0.x + u.x, p0.x + v.x, p0.x + u.x + v.x}),
                                   std::max({p0.y, p0.y + u.y, p0.y + v.y, p0.y + u.y + v.y}));

    const SDL_BlendMode blend = additive                    ? SDL_BLENDMODE_ADD
                                : (opaque && tint.a == 255) ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, blend);

    // Tests whether the sides are still perpendicular. The dot product is scaled by both lengths,
    // so the limit is a cosine of 0.001, about 0.06 degrees off a right angle whatever the size.
    if (std::fabs(dot(u, v)) <= 1e-3f * lu * lv) {
        // A rectangle, maybe rotated or mirrored: the renderer's own copy.
        const float angle = std::atan2(u.y, u.x);
        const Vec2 down(-std::sin(angle), std::cos(angle));  // the image's down axis after rotation
        // A mirrored transform cannot be reached by rotation alone and is drawn as a rotation plus
        // a vertical flip. Mirrored in x, u points left, the angle is 180 degrees and down becomes
        // (0, -1), while -v is still (0, height): the negative dot product reveals the mirror.
        const bool mirroredV = dot(-v, down) < 0;
        const bool fx = flipX;
        // A flip asked for by the command and one caused by the transform cancel out.
        const bool fy = flipY != mirroredV;
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        // SDL turns the rectangle about its centre, so it is laid out unrotated around the centre
        // of the placed picture.
        const Vec2 c = p0 + (u + v) * 0.5f;
        const SDL_FRect dst{c.x - lu / 2, c.y - lv / 2, lu, lv};
        // The edges are rounded, not the width, so neighbouring regions meet at the same pixel:
        // 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. A region thinner than a pixel still gets
        // one.
        const int ix0 = int(std::lround(sx0)), iy0 = int(std::lround(sy0));
        const SDL_Rect src{ix0, iy0, std::max(1, int(std::lround(sx1)) - ix0),
                           std::max(1, int(std::lround(sy1)) - iy0)};
        const double degrees = angle * 180.0 / M_PI;
        // Prescaled copies are made only for upright, unflipped pictures; the rest go through the
        // rotating copy.
        if (std::fabs(degrees) < 0.01 && !fx && !fy) {
            const int dw = int(std::lround(lu)), dh = int(std::lround(lv));
            if (dw != src.w || dh != src.h) {
                // Asked even when hidden: the copies kept are the same either way.
                if (SDL_Texture* scaled = scaledCopy(pixels, src, dw, dh)) {
                    if (hidden) return;
                    SDL_SetTextureBlendMode(scaled, blend);
                    SDL_SetTextureColorMod(scaled, tint.r, tint.g, tint.b);
                    SDL_SetTextureAlphaMod(scaled, tint.a);
                    // The copy already has its final size, so it is placed on whole pixels and not
                    // resampled again.
                    const SDL_Rect at{int(std::lround(dst.x)), int(std::lround(dst.y)), dw, dh};
                    SDL_RenderCopy(_renderer, scaled, nullptr, &at);
                    return;
                }
            }
            if (!hidden) SDL_RenderCopyF(_renderer, texture, &src, &dst);
        } else if (!hidden) {
            const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(_renderer, texture, &src, &dst, degrees, nullptr, SDL_RendererFlip(flip));
        }
        return;
    }

    // Skewed (a rotated child of a node scaled unevenly): two textured triangles.
    if (hidden) return;
    // The tint travels in the vertex colours here, so the texture's own modulation is set back to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Texture coordinates run from 0 to 1 with the top row at 0. p0 is the picture's bottom-left
    // corner, which is why the first two vertices take vBottom.
    float u0 = sx0 / texW, u1 = sx1 / texW, vTop = sy0 / texH, vBottom = sy1 / texH;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const SDL_Color col = sdlColor(tint);
    const SDL_Vertex verts[4] = {
        {{p0.x, p0.y}, col, {u0, vBottom}},
        {{p0.x + u.x, p0.y + u.y}, col, {u1, vBottom}},
        {{p0.x + v.x, p0.y + v.y}, col, {u0, vTop}},
        {{p0.x + u.x + v.x, p0.y + u.y + v.y}, col, {u1, vTop}},
    };
    // Two triangles that share the diagonal between corners 1 and 2.
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(_renderer, texture, verts, 4, indices, 6);
}

void SdlRenderer::drawQuad(const QuadCommand& q) {
    const Image& img = image(q.texture, q.premultiplied);
    if (!img.texture) return;
    drawTexture(img.texture, img.pixels, img.width, img.height, q.source, q.size, q.transform,
                Color4B(q.color, q.opacity), img.opaque, q.flipX, q.flipY, q.additive);
}

// Breaks a text into lines once per look and width and remembers the result with a cache key for
// each line. Colour and outline are part of the lookup, so the shadow, outline and fill of one
// label are separate layouts. When a font cannot be opened the lines stay empty and
// drawTextLayer() draws nothing.
const SdlRenderer::TextLayout& SdlRenderer::layout(const TextCommand& t, Color4B colour, int outline) {
    const int px = std::max(1, int(std::lround(t.fontSize)));
    uint32_t wrapBits = 0;  // the width exactly: the lines break where it says
    static_assert(sizeof wrapBits == sizeof t.wrapWidth);
    std::memcpy(&wrapBits, &t.wrapWidth, sizeof wrapBits);
    char head[80];
    std::snprintf(head, sizeof head, "|%d|%d|%d|%06x|%08x|", px, int(t.bold), outline,
                  unsigned(colour.r) << 16 | unsigned(colour.g) << 8 | colour.b, unsigned(wrapBits));
    _layoutKey.assign(t.fontFile).append(head).append(t.text);
    auto it = _layouts.find(std::string_view(_layoutKey));
    if (it == _layouts.end()) {
        TextLayout made;
        made.font = font(t.fontFile, px, t.bold);
        // Lines are measured with the plain font even for an outlined layer. The outlined font is
        // wider, and measuring with it could break the outline at other words than the fill.
        made.drawn = outline > 0 ? font(t.fontFile, px, t.bold, outline) : made.font;
        if (made.font && made.drawn) {
            made.lines = wrapLines(made.font, t.text, t.wrapWidth);
            made.lineSkip = float(TTF_FontLineSkip(made.font));
            // The wrap width is left out of the line keys, so the same line from two differently
            // wrapped labels shares one texture.
            const std::string prefix =
                std::string(t.fontFile) + '|' + std::to_string(px) + (t.bold ? "|b|" : "||") + std::to_string(outline) +
                '|' + std::to_string(uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b) + '|';
            for (const std::string& line : made.lines) made.keys.push_back(prefix + line);
        }
        it = _layouts.emplace(_layoutKey, std::move(made)).first;
    }
    it->second.lastFrame = _frameNumber;
    return it->second;
}

// Makes the negative of an image for two-colour triangles. The file is read again because the
// pixels are not kept for every renderer. It is tried once per image, and a failure stays null.
SDL_Texture* SdlRenderer::inverted(std::string_view path, bool premultiplied, Image& img) {
    if (img.invertTried) return img.inverted;
    img.invertTried = true;
    SDL_Surface* rgba = loadArgb(path, premultiplied);
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch);
        // Flips the three colour bytes and leaves alpha alone: 0x80FF0010 becomes 0x8000FFEF.
        for (int x = 0; x < rgba->w; ++x) row[x] ^= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgba);
    img.inverted = SDL_CreateTextureFromSurface(_renderer, rgba);
    SDL_FreeSurface(rgba);
    return img.inverted;
}

void SdlRenderer::drawTriangles(const TrianglesCommand& t) {
    if (t.vertexCount == 0 || t.indexCount < 3 || !t.vertices || !t.indices) return;
    if (!_clips.empty() && (_clips.back().size.width <= 0 || _clips.back().size.height <= 0)) return;
    // One index outside the vertices drops the whole command, since SDL would otherwise be handed
    // coordinates that do not exist.
    for (size_t i = 0; i < t.indexCount; ++i)
        if (t.indices[i] < 0 || size_t(t.indices[i]) >= t.vertexCount) return;
    Image& img = image(t.texture, t.premultiplied);
    if (!img.texture || img.width <= 0 || img.height <= 0) return;
    _geometry.resize(t.vertexCount);
    // Command coordinates are in image pixels and SDL wants fractions: 64 in an image 256 wide
    // becomes 0.25.
    const float iw = 1.0f / float(img.width), ih = 1.0f / float(img.height);
    for (size_t i = 0; i < t.vertexCount; ++i) {
        const TriangleVertex& v = t.vertices[i];
        const Vec2 p = toTarget(v.position);
        _geometry[i] = SDL_Vertex{{p.x, p.y}, sdlColor(v.color), {v.uv.x * iw, v.uv.y * ih}};
    }
    const int count = int(t.indexCount);
    const SDL_BlendMode blend = t.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // A black dark colour would add nothing, so the second pass is saved. The single pass also
    // serves when the negative cannot be made.
    const bool dark = t.twoColour && (t.dark.r || t.dark.g || t.dark.b);
    if (SDL_Texture* inv = dark ? inverted(t.texture, t.premultiplied, img) : nullptr) {
        // colour = image x light + (1 - image) x dark, blended by the image's
        // alpha: the dark part covers, the light part adds on top of it.
        for (size_t i = 0; i < t.vertexCount; ++i)
            _geometry[i].color = SDL_Color{t.dark.r, t.dark.g, t.dark.b, t.vertices[i].color.a};
        // In numbers, for an opaque image value of 0.25, light 1 and dark 0.4: this pass lays down
        // 0.75 x 0.4 = 0.3 and the next adds 0.25, which makes 0.55.
        SDL_SetTextureBlendMode(inv, blend);
        SDL_RenderGeometry(_renderer, inv, _geometry.data(), int(t.vertexCount), t.indices, count);
        // Both passes share the vertex buffer, so the light colours have to be put back before the
        // second.
        for (size_t i = 0; i < t.vertexCount; ++i) _geometry[i].color = sdlColor(t.vertices[i].color);
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_ADD);
    } else {
        SDL_SetTextureBlendMode(img.texture, blend);
    }
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
    SDL_RenderGeometry(_renderer, img.texture, _geometry.data(), int(t.vertexCount), t.indices, count);
}

void SdlRenderer::drawText(const TextCommand& t) {
    if (t.text.empty() || t.color.a == 0) return;
    // Under the fill: the shadow, then the outline ring, so both read as the
    // text's own edge whatever lies behind it.
    const int outline = t.outlineColor.a > 0 ? int(std::lround(t.outlineSize)) : 0;
    if (t.shadow && t.shadowColor.a > 0)
        drawTextLayer(t, t.shadowColor, outline, t.shadowOffset.width, t.shadowOffset.height);
    if (outline > 0) drawTextLayer(t, t.outlineColor, outline, 0, 0);
    drawTextLayer(t, t.color, 0, 0, 0);
}

void SdlRenderer::drawTextLayer(const TextCommand& t, Color4B colour4, int outline, float dx, float dy) {
    const TextLayout& laid = layout(t, colour4, outline);
    if (!laid.font || !laid.drawn) return;
    const std::vector<std::string>& lines = laid.lines;
    const float lineSkip = laid.lineSkip;
    const float total = lineSkip * float(lines.size());
    // The top of the first line, in the label's local space (y up).
    float top = t.box.height;
    // With a box 100 high and 60 of text, centring starts at 80 and ends at 20, leaving 20 above
    // and below; at the bottom the first line starts at 60. Text taller than its box spills over.
    if (t.vAlign == TextVAlignment::CENTER) top = (t.box.height + total) / 2;
    else if (t.vAlign == TextVAlignment::BOTTOM) top = total;

    const Color3B colour(colour4.r, colour4.g, colour4.b);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const float lineTop = top - float(i) * lineSkip;
        // A blank line draws nothing but still moves the following ones down, because lineTop
        // depends on the index.
        if (line.empty()) continue;
        TextLine* tl = textLine(laid.drawn, laid.keys[i], line, colour);
        if (!tl) continue;
        // An outlined line is the plain one grown by the ring on every side:
        // it aligns as the plain one would.
        const float plainWidth = float(tl->width - 2 * outline);
        float x = 0;
        if (t.hAlign == TextHAlignment::CENTER) x = (t.box.width - plainWidth) / 2;
        else if (t.hAlign == TextHAlignment::RIGHT) x = t.box.width - plainWidth;
        // The line's texture is one font height tall, its top on the line's top.
        AffineTransform local = AffineTransform::IDENTITY;
        local.tx = x - float(outline) + dx;
        // With an outline of 2, a line top of 80 and a texture 34 high, the lower edge lies at 80
        // + 2 - 34 = 48. The texture reaches up to 82, and the glyphs inside the ring fill 50 to
        // 80, just as the plain line would.
        local.ty = lineTop + float(outline) - float(tl->height) + dy;
        // The glyphs were rendered in their colour, so the tint is white and carries only the
        // alpha.
        drawTexture(tl->texture, tl->pixels, tl->width, tl->height, Rect(0, 0, float(tl->width), float(tl->height)),
                    Size(float(tl->width), float(tl->height)), local.then(t.transform),
                    Color4B(255, 255, 255, colour4.a), false, false, false);
    }
}

void SdlRenderer::fillRect(const RectCommand& r) {
    if (r.color.a == 0 || r.rect.size.width <= 0 || r.rect.size.height <= 0) return;
    if (!_clips.empty() && (_clips.back().size.width <= 0 || _clips.back().size.height <= 0)) return;
    // Three corners are enough for any affine placement; the fourth is px + v. After the y flip p0
    // may be the lower corner, hence the min and max below.
    const Vec2 p0 = toTarget(r.transform.apply(r.rect.origin));
    const Vec2 px = toTarget(r.transform.apply({r.rect.getMaxX(), r.rect.getMinY()}));
    const Vec2 py = toTarget(r.transform.apply({r.rect.getMinX(), r.rect.getMaxY()}));
    const Vec2 u = px - p0, v = py - p0;
    if (r.color.a < 255 && std::fabs(u.y) < kEps && std::fabs(v.x) < kEps) {
        // Translucent axis-aligned fills (the dimmed backdrops of panels and
        // alerts) as an unscaled copy of a texture of that colour: the
        // software renderer blends plain texture copies several times faster
        // than fills or tinted copies.
        const int x0 = int(std::lround(std::min(p0.x, px.x))), x1 = int(std::lround(std::max(p0.x, px.x)));
        const int y0 = int(std::lround(std::min(p0.y, py.y))), y1 = int(std::lround(std::max(p0.y, py.y)));
        if (SDL_Texture* solid = solidTexture(r.color, x1 - x0, y1 - y0)) {
            // A rectangle that rounds to no pixels at all draws nothing; it must not fall through
            // to the plain fill.
            if (x1 <= x0 || y1 <= y0) return;
            const SDL_Rect src{0, 0, x1 - x0, y1 - y0};
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(_renderer, solid, &src, &dst);
            return;
        }
    }
    SDL_SetRenderDrawBlendMode(_renderer, r.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (std::fabs(u.y) < kEps && std::fabs(v.x) < kEps) {
        const float x0 = std::min(p0.x, px.x), x1 = std::max(p0.x, px.x);
        const float y0 = std::min(p0.y, py.y), y1 = std::max(p0.y, py.y);
        SDL_SetRenderDrawColor(_renderer, r.color.r, r.color.g, r.color.b, r.color.a);
        const SDL_FRect box{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(_renderer, &box);
        return;
    }
    // A rotated or skewed fill cannot be an SDL rectangle, so it is drawn as two untextured
    // triangles.
    const SDL_Color col = sdlColor(r.color);
    const SDL_Vertex verts[4] = {
        {{p0.x, p0.y}, col, {0, 0}},
        {{px.x, px.y}, col, {0, 0}},
        {{py.x, py.y}, col, {0, 0}},
        {{px.x + v.x, px.y + v.y}, col, {0, 0}},
    };
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(_renderer, nullptr, verts, 4, indices, 6);
}

// Stores the clip in target pixels, already intersected with the one around it, so the top of the
// stack is the whole clip in force.
void SdlRenderer::pushClip(const Rect& worldRect) {
    const Vec2 a = toTarget(worldRect.origin);
    const Vec2 b = toTarget({worldRect.getMaxX(), worldRect.getMaxY()});
    Rect target(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!_clips.empty()) {
        const Rect& outer = _clips.back();
        const float x0 = std::max(target.getMinX(), outer.getMinX());
        const float y0 = std::max(target.getMinY(), outer.getMinY());
        const float x1 = std::min(target.getMaxX(), outer.getMaxX());
        const float y1 = std::min(target.getMaxY(), outer.getMaxY());
        // Areas that do not meet get size 0, not a negative one: an outer clip from 0 to 100 and
        // an inner one from 150 to 200 give a width of 0. It is pushed all the same, so every
        // popClip() still matches its push.
        target = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    _clips.push_back(target);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rect& c = _clips.back();
    if (c.size.width <= 0 || c.size.height <= 0) return;  // draws are skipped while the clip is empty
    // Adding a half and taking the floor rounds halves the same way on both sides of zero: -0.5
    // becomes 0, where lround would give -1. Clips that share an edge keep sharing it.
    const int x0 = int(std::floor(c.getMinX() + 0.5f)), y0 = int(std::floor(c.getMinY() + 0.5f));
    const int x1 = int(std::floor(c.getMaxX() + 0.5f)), y1 = int(std::floor(c.getMaxY() + 0.5f));
    // A clip that has some area but rounds to nothing still gets one pixel.
    const SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(_renderer, &rect);
}

// Lists the images that were asked for and have no texture, sorted by path. One that failed both
// plain and premultiplied appears twice, since these are separate entries.
std::vector<std::string> SdlRenderer::unloadedImages() const {
    std::vector<std::string> paths;
    for (const auto& [key, img] : _images)
        if (!img.texture) paths.push_back(std::string(pathOf(key)));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Gives tightly packed rows, four bytes to a pixel. On false the arguments may already have been
// changed and should not be used.
bool SdlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) const {
    // The texture drawn into when there is one (a scaled window's frame), else the output.
    if (SDL_Texture* target = SDL_GetRenderTarget(_renderer)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &width, &height) != 0) return false;
    } else if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        return false;
    }
    if (width <= 0 || height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // RGBA32 names the byte order R, G, B, A whatever the machine's endianness.
    const Uint32 format = SDL_PIXELFORMAT_RGBA32;
    return SDL_RenderReadPixels(_renderer, nullptr, format, rgba.data(), width * 4) == 0;
}

}  // namespace engine
