#include "engine/sdl/SdlGLView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/sdl/QuietStderr.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

namespace {

constexpr int kTouchId = 0;

// Room the window manager takes for the title bar and borders.
constexpr int kDecorationAllowance = 48;

}  // namespace

SdlGLView* SdlGLView::create(const SdlWindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) -> SdlGLView* {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) {
        if (error) *error = "bad window size";
        return nullptr;
    }
    {
        // The display libraries' own diagnostics (XDG_RUNTIME_DIR, drivers not
        // found) stay off the terminal; a failure is reported below.
        QuietStderr quiet;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return fail("cannot start SDL video");
    }

    // The window on screen: the frame, shrunk to fit the usable display area.
    int winW = options.width, winH = options.height;
    if (options.fitToScreen) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const double fit = std::min({1.0, double(usable.w) / options.width,
                                         double(std::max(1, usable.h - kDecorationAllowance)) / options.height});
            winW = std::max(1, int(std::floor(options.width * fit)));
            winH = std::max(1, int(std::floor(options.height * fit)));
        }
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.fitToScreen) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = nullptr;
    {
        QuietStderr quiet;
        window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    }
    if (!window) return fail("cannot open the window");

    SDL_Renderer* sdl = nullptr;
    {
        QuietStderr quiet;  // Mesa and EGL report every driver they try
        if (!options.software)
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!sdl) {
            // The software renderer draws into the window's surface, which
            // SDL would otherwise show through an OpenGL texture: on a display
            // without a GPU that is a second software rasteriser per frame
            // (about a third of the frame), where the display server's shared
            // memory shows it as it is. SDL_FRAMEBUFFER_ACCELERATION in the
            // environment still decides.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!sdl) {
        SdlGLView* none = fail("cannot make a renderer for the window");
        SDL_DestroyWindow(window);
        return none;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto* view = new SdlGLView();
    view->autorelease();
    view->_name = options.title;
    view->_window = window;
    view->_sdl = sdl;

    // Frames are drawn at the frame size. A GPU renderer scales each draw to
    // the window itself (its logical size; SDL maps the mouse back). The
    // software renderer scales slowly, so a smaller window gets the frame
    // drawn into a texture of its own size, then copied scaled once.
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software && (winW != options.width || winH != options.height || options.fitToScreen))
        view->_frameTexture =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, options.width, options.height);
    if (view->_frameTexture) SDL_SetRenderTarget(sdl, view->_frameTexture);
    else SDL_RenderSetLogicalSize(sdl, options.width, options.height);
    view->_renderer = std::make_unique<SdlRenderer>(sdl);
    view->setFrameSize(float(options.width), float(options.height));
    return view;
}

SdlGLView::~SdlGLView() {
    _renderer.reset();
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
}

void SdlGLView::getWindowSize(int& w, int& h) const { SDL_GetWindowSize(_window, &w, &h); }

SDL_Rect SdlGLView::pictureRect() const {
    // The frame scaled to fit the renderer's output, centred (bars where the
    // window's shape differs).
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_sdl, &outW, &outH);
    const float scale = std::min(outW / _frameSize.width, outH / _frameSize.height);
    const int w = std::max(1, int(std::lround(_frameSize.width * scale)));
    const int h = std::max(1, int(std::lround(_frameSize.height * scale)));
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void SdlGLView::mouseToFrame(int x, int y, float& fx, float& fy) const {
    fx = float(x);
    fy = float(y);
    if (_frameTexture) {
        // Window points -> output pixels (they differ on high-density
        // screens) -> the picture's place -> frame pixels.
        int winW = 1, winH = 1, outW = 1, outH = 1;
        SDL_GetWindowSize(_window, &winW, &winH);
        SDL_GetRendererOutputSize(_sdl, &outW, &outH);
        const SDL_Rect pic = pictureRect();
        fx = (fx * outW / std::max(1, winW) - pic.x) * _frameSize.width / pic.w;
        fy = (fy * outH / std::max(1, winH) - pic.y) * _frameSize.height / pic.h;
    }
    // Otherwise positions are already in frame pixels (the renderer's logical
    // size). Outside the picture (the bars) they are held at its edge.
    fx = std::clamp(fx, 0.f, _frameSize.width);
    fy = std::clamp(fy, 0.f, _frameSize.height);
}

void SdlGLView::enterBackground() {
    if (_background) return;
    _background = true;
    if (_fingerDown) {
        _fingerDown = false;
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    }
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlGLView::enterForeground() {
    if (!_background) return;
    _background = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlGLView::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        float fx = 0, fy = 0;
        switch (e.type) {
            case SDL_QUIT:
                _shouldClose = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != SDL_GetWindowID(_window)) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) _shouldClose = true;
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    enterBackground();
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                         e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    enterForeground();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _fingerDown) {
                    // The button may be released elsewhere; the game must not wait for it.
                    _fingerDown = false;
                    mouseToFrame(0, 0, fx, fy);
                    handleTouchCancelled(kTouchId, fx, fy);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || _background || _fingerDown) break;
                _fingerDown = true;
                mouseToFrame(e.button.x, e.button.y, fx, fy);
                handleTouchBegan(kTouchId, fx, fy);
                break;
            case SDL_MOUSEMOTION:
                if (!_fingerDown) break;
                mouseToFrame(e.motion.x, e.motion.y, fx, fy);
                handleTouchMoved(kTouchId, fx, fy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !_fingerDown) break;
                _fingerDown = false;
                mouseToFrame(e.button.x, e.button.y, fx, fy);
                handleTouchEnded(kTouchId, fx, fy);
                break;
            default:
                break;
        }
    }
}

void SdlGLView::swapBuffers() {
    if (!_frameTexture) {
        SDL_RenderPresent(_sdl);
        return;
    }
    SDL_SetRenderTarget(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    const SDL_Rect pic = pictureRect();
    SDL_SetTextureBlendMode(_frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_sdl, _frameTexture, nullptr, &pic);
    SDL_RenderPresent(_sdl);
    SDL_SetRenderTarget(_sdl, _frameTexture);
}

}  // namespace engine
