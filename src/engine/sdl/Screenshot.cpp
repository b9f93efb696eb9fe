/*
 * Draws the running scene into an SDL surface in memory, through a software renderer, and gives
 * the pixels out as RGBA bytes or as a PNG. The script command calls the save function, which
 * calls the capture function, which draws on an OffscreenCanvas and reads it back. A failure
 * travels up the same path as a false or null result, with a text in the optional error string.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Png.h"
#include "engine/ScriptHooks.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

// Returns null on failure. The one check of _sdl covers both SDL calls, since no renderer is made
// without a surface; a half-built canvas frees its surface through the destructor.
std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, std::string* error, bool opaque) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "bad picture size " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas());
    canvas->_width = width;
    canvas->_height = height;
    canvas->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                      opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (canvas->_surface) canvas->_sdl = SDL_CreateSoftwareRenderer(canvas->_surface);
    if (!canvas->_sdl) {
        if (error) *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    canvas->_renderer = std::make_unique<SdlRenderer>(canvas->_sdl);
    return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
    _renderer.reset();  // its textures belong to the SDL renderer
    // The software renderer draws into the surface's pixels, so it has to go before the surface
    // does.
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
}

bool OffscreenCanvas::read(Capture& out) const {
    out.width = _width;
    out.height = _height;
    out.rgba.resize(size_t(_width) * size_t(_height) * 4);
    // Source rows may be padded, hence the surface's own pitch; the output is packed, so a width
    // of 720 gives 2880 bytes a row. RGBA32 means the byte order R, G, B, A on every platform.
    return SDL_ConvertPixels(_width, _height, _surface->format->format, _surface->pixels, _surface->pitch,
                             SDL_PIXELFORMAT_RGBA32, out.rgba.data(), _width * 4) == 0;
}

bool captureRunningScene(Capture& out, std::string* error) {
    // Kept between calls and rebuilt only when the frame size changes. After a failed create it
    // stays null, so the next call tries again.
    static std::unique_ptr<OffscreenCanvas> canvas;
    Director* director = Director::getInstance();
    int w = 720, h = 1280;
    if (GLView* view = director->getOpenGLView()) {
        w = int(std::lround(view->getFrameSize().width));
        h = int(std::lround(view->getFrameSize().height));
    }
    if (!canvas || canvas->width() != w || canvas->height() != h) {
        canvas.reset();
        canvas = OffscreenCanvas::create(w, h, error);
        if (!canvas) return false;
    }
    // Twice: the renderer keeps smooth pre-scaled copies of scaled images only
    // for sizes that last from one frame to the next (a window showing a still
    // frame), so a lone first frame would differ from what the window shows.
    director->drawScene(canvas->renderer());
    director->drawScene(canvas->renderer());
    if (!canvas->read(out)) {
        if (error) *error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool saveRunningSceneScreenshot(const std::string& path, std::string* error) {
    Capture shot;
    if (!captureRunningScene(shot, error)) return false;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The result in ec is not looked at: if the folder is still missing, the PNG write below fails
    // and reports it. A bare name such as "shot.png" has no parent and skips this step.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    if (!writePng(path, shot.width, shot.height, shot.rgba, &why)) {
        if (error) *error = "cannot write " + why;
        return false;
    }
    return true;
}

namespace {

// `screenshot FILE` in scripts: a picture of the frame as it stands.
const bool kScreenshotCommand = [] {
    // Registered while the program's static objects are initialised, by calling the lambda on the
    // spot; the bool exists only to trigger that.
    ScriptHooks::addCommand("screenshot", "FILE: write a PNG of the frame the window shows now",
                            [](const std::vector<std::string>& args) -> ScriptCommandResult {
                                // Code 2 means wrong usage, 1 a failed capture or write, 0
                                // success.
                                if (args.size() != 1 || args[0].empty()) return {2, "screenshot needs one FILE"};
                                std::string error;
                                if (!saveRunningSceneScreenshot(args[0], &error)) return {1, "screenshot: " + error};
                                return {0, ""};
                            });
    return true;
}();

}  // namespace

}  // namespace engine
