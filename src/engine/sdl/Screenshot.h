#pragma once
// Pictures of the running scene without a window: the director's scene drawn
// by SDL's software renderer into a memory surface at the view's frame size,
// the same pixels the window shows. Also the script command `screenshot FILE`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

// 8-bit RGBA pixels, top row first.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// A software renderer over a memory surface of a fixed size.
class OffscreenCanvas {
public:
    // Null (with a message in `error`) when SDL cannot make the surface.
    // An opaque canvas has no alpha of its own, like a window's surface: its
    // pixels read back fully opaque.
    static std::unique_ptr<OffscreenCanvas> create(int width, int height, std::string* error = nullptr,
                                                   bool opaque = false);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    int width() const { return _width; }
    int height() const { return _height; }
    SdlRenderer* renderer() const { return _renderer.get(); }
    // The surface's pixels as they stand.
    bool read(Capture& out) const;

private:
    OffscreenCanvas() = default;
    int _width = 0, _height = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

// Draws the director's running scene at the frame size of its view (720 x
// 1280 without one) and reads the pixels. The canvas is kept between calls, so
// images and text are loaded once.
bool captureRunningScene(Capture& out, std::string* error = nullptr);
// The same, written as a PNG (atomically: the file is whole or absent).
bool saveRunningSceneScreenshot(const std::string& path, std::string* error = nullptr);

}  // namespace engine
