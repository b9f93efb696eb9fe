#pragma once
// Draws the engine's commands with an SDL_Renderer: the window's renderer or
// a software renderer over a memory surface (screenshots, tests, benchmarks).
// World space (design units, y up) is mapped to the target's pixels (y down)
// by frame size / design size.
//
// Images are loaded with SDL2_image and kept per renderer; text is rendered
// line by line with SDL_ttf in its colour and kept too (opacity is applied
// when drawn). Text textures not drawn for a while are dropped, so counters
// that change every frame do not grow the cache without bound.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Does not own the SDL renderer; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void drawText(const TextCommand& text) override;
    void fillRect(const RectCommand& rect) override;
    // Through SDL_RenderGeometry. Two-colour tint takes two passes: the
    // image with its colours inverted, tinted by the dark colour and blended,
    // then the image tinted by the light colour, added.
    void drawTriangles(const TrianglesCommand& triangles) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    // The pixels of the target as 8-bit RGBA, top row first. Call between
    // endFrame and the window's present (the back buffer is undefined after).
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) const;

    // Cache sizes, for tests and benchmarks.
    size_t imageCount() const { return _images.size(); }
    size_t textCount() const { return _texts.size(); }
    size_t scaledCount() const { return _scaled.size(); }
    // Images asked for that could not be loaded (each was reported once on stderr).
    std::vector<std::string> unloadedImages() const;
    // Frames a text texture may go undrawn before it is dropped.
    static constexpr unsigned kTextKeepFrames = 120;

private:
    struct Image {
        SDL_Texture* texture = nullptr;  // null: the file could not be loaded
        SDL_Surface* pixels = nullptr;   // kept for scaled copies (software renderer only)
        int width = 0, height = 0;
        bool opaque = false;              // every pixel has full alpha: drawn without blending
        SDL_Texture* inverted = nullptr;  // made on first two-colour use: 1 - colour, same alpha
        bool invertTried = false;
    };
    struct TextLine {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int width = 0, height = 0;
        unsigned long long lastFrame = 0;
    };
    // A texture region already scaled to the size it is drawn at.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int pixels = 0;
        unsigned long long lastFrame = 0;
    };
    Image& image(std::string_view path, bool premultiplied = false);
    SDL_Texture* inverted(std::string_view path, bool premultiplied, Image& img);
    // outline > 0: the font renders each glyph grown by that many pixels (its outline ring).
    TTF_Font* font(std::string_view path, int pixelSize, bool bold, int outline = 0);
    TextLine* textLine(TTF_Font* font, const std::string& key, const std::string& line, const Color3B& colour);
    // Draws a texture region onto the local rectangle (0,0)-(size) mapped by `toWorld`.
    void drawTexture(SDL_Texture* texture, SDL_Surface* pixels, int texW, int texH, const Rect& source,
                     const Size& size, const AffineTransform& toWorld, Color4B tint, bool opaque, bool flipX,
                     bool flipY, bool additive = false);
    // The region scaled to w x h, made when the same scaling is drawn twice
    // (in one frame or two running); null: scale on the fly.
    SDL_Texture* scaledCopy(SDL_Surface* pixels, const SDL_Rect& src, int w, int h);
    void dropStaleScaled();
    // A texture of one colour, at least w x h (null when too large to keep).
    SDL_Texture* solidTexture(const Color4B& colour, int w, int h);
    Vec2 toTarget(const Vec2& world) const;
    // True when a box in target pixels misses the part of the target drawn into.
    bool outOfSight(float x0, float y0, float x1, float y1) const;
    void applyClip();
    void dropStaleText();

    // Maps keyed by text that are searched with a view or a buffer's text,
    // without making a string for every search.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

    // A label's text as drawn: its font, its lines and their cache keys,
    // kept while it is drawn so that a still label costs no layout work.
    struct TextLayout {
        TTF_Font* font = nullptr;   // the plain glyphs: where lines break and how they align
        TTF_Font* drawn = nullptr;  // the glyphs drawn (grown by the outline for a ring)
        float lineSkip = 0;
        std::vector<std::string> lines;
        std::vector<std::string> keys;  // of _texts, one a line
        unsigned long long lastFrame = 0;
    };
    // One layer of a text command: its lines in one colour, the glyphs grown
    // by `outline` pixels (0 for the fill itself).
    const TextLayout& layout(const TextCommand& t, Color4B colour, int outline);
    void drawTextLayer(const TextCommand& t, Color4B colour, int outline, float dx, float dy);

    SDL_Renderer* _renderer;
    FrameInfo _frame;
    float _sx = 1, _sy = 1;    // target pixels per world unit
    std::vector<Rect> _clips;  // in target pixels, already intersected
    TextMap<Image> _images;
    TextMap<TTF_Font*> _fonts;
    TextMap<TextLine> _texts;
    TextMap<TextLayout> _layouts;
    std::string _layoutKey;  // reused: the key of the label being drawn
    std::string _imageKey;   // reused: the key of a premultiplied image
    // The software renderer scales blended copies slowly; stretched
    // backgrounds and panels are drawn from copies made at their size.
    bool _prescale = false;
    TextMap<Scaled> _scaled;
    TextMap<unsigned long long> _scaleSeen;  // asked once, at that frame
    size_t _scaledPixels = 0;
    static constexpr size_t kScaledBudget = 16u << 20;  // pixels (64 MB)
    unsigned long long _frameNumber = 0;
    std::vector<std::string> _reported;  // missing files, reported once each
    std::vector<SDL_Vertex> _geometry;   // triangles in target pixels, kept between draws
    struct Solid {
        uint32_t colour;  // ARGB
        int width, height;
        SDL_Texture* texture;
    };
    std::list<Solid> _solids;  // translucent fills, most recently used first
    static constexpr size_t kSolidKeep = 4;
};

// SDL_ttf and SDL2_image are initialised once per process, on first use.
bool ensureSdlTextAndImages();

}  // namespace engine
