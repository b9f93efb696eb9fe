#pragma once
// The desktop window: an SDL2 window whose frame is the game's design size
// (720 x 1280 by default). A screen too small for it gets a smaller window,
// scaled by the renderer, so the game's layout and UI scale stay a phone's.
// The mouse is the finger (touch id 0); closing the window ends the loop;
// minimising and restoring it are the application's background and
// foreground.
#include <memory>
#include <string>

#include "engine/GLView.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class SdlRenderer;

struct SdlWindowOptions {
    std::string title = "tapbattle";
    int width = 720, height = 1280;  // the frame, in design pixels
    bool software = false;           // SDL's software renderer (screenshots: exact, display-free)
    bool fitToScreen = true;         // shrink the window to the display's usable area
    bool hidden = false;
};

class SdlGLView : public GLView {
public:
    // Null, with the reason in error, when SDL cannot open the window.
    static SdlGLView* create(const SdlWindowOptions& options, std::string* error = nullptr);

    // Handles the window's events: mouse -> touches, close, minimise/restore.
    void pollEvents() override;
    // Shows what was drawn since the last call.
    void swapBuffers() override;
    bool windowShouldClose() const override { return _shouldClose; }
    void end() override { _shouldClose = true; }

    SdlRenderer* getRenderer() const { return _renderer.get(); }
    SDL_Window* getWindow() const { return _window; }
    // The window's size on screen, in screen pixels.
    void getWindowSize(int& w, int& h) const;
    bool isInBackground() const { return _background; }

protected:
    SdlGLView() = default;
    ~SdlGLView() override;

private:
    void enterBackground();
    void enterForeground();
    void mouseToFrame(int x, int y, float& fx, float& fy) const;
    // Where the frame shows in the renderer's output.
    SDL_Rect pictureRect() const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    SDL_Texture* _frameTexture = nullptr;  // software renderer: the frame, copied scaled to the window
    std::unique_ptr<SdlRenderer> _renderer;
    bool _shouldClose = false, _background = false, _fingerDown = false;
};

}  // namespace engine
