#pragma once
// The view the director draws into: the window's frame size in pixels, the
// design resolution with its policy, the safe area, and the entry for touches
// in frame coordinates (origin top-left, y down, like a window's pixels).
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f);
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The part of the design space that shows, and where it starts.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixels per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the visible area free of notches and bars, in design units.
    Rect getSafeAreaRect() const;
    void setSafeAreaInsets(float left, float top, float right, float bottom);
    const std::string& getViewName() const { return _name; }
    bool isOpenGLReady() const { return true; }
    virtual void end() {}
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return false; }

    // Frame pixels (y down) to design/world units (y up), and back.
    Vec2 frameToWorld(float x, float y) const;
    Vec2 worldToFrame(const Vec2& p) const;
    // Touches in frame pixels.
    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);

protected:
    GLView() = default;
    void updateDesignResolution();
    std::string _name;
    Size _frameSize{720, 1280};
    Size _designSize{720, 1280};
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 720, 1280};
    float _insetLeft = 0, _insetTop = 0, _insetRight = 0, _insetBottom = 0;
};

using GLViewImpl = GLView;

}  // namespace engine
