#pragma once
// A sprite button that lives inside scrolling lists. Its touch listener does
// not swallow, so the list behind it keeps scrolling under the finger; a press
// is abandoned as soon as the finger drags. At most one scrollable button is
// held at a time.
//
// The button stands with its centre on its position; children added to it are
// laid out in its box, whose centre is (width / 2, height / 2).
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

class ScrollableButton : public engine::Node {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    // The images are drawn at the UI scale; the button's box is the scaled image.
    static ScrollableButton* create(const std::string& normalPath, const std::string& pressedPath, float uiScale);
    using engine::Node::init;
    bool init(const std::string& normalPath, const std::string& pressedPath, float uiScale);

    // state 0: the normal image, shown at once; state 1: the pressed image,
    // shown at the next press. Other states do nothing.
    void setImage(const std::string& path, int state);
    void setCallback(const Callback& callback) { _callback = callback; }
    // The normal colour, taken by the sprite at once.
    void setButtonColor(const engine::Color3B& color);
    // The current normal colour becomes the pressed colour; then as setButtonColor.
    void setButtonColorEnable(const engine::Color3B& color);
    void removeFromParentAndCleanup(bool cleanup) override;

    engine::Sprite* getSprite() const { return _sprite; }
    const std::string& getNormalPath() const { return _normalPath; }
    const std::string& getPressedPath() const { return _pressedPath; }
    // When set, a press is shown by tinting instead of by the pressed image.
    void setSameImage(bool same) { _sameImage = same; }
    bool isSameImage() const { return _sameImage; }
    bool isPressed() const { return _pressed; }
    float getUiScale() const { return _uiScale; }
    // Design units to pixels at the button's UI scale (its texts).
    float px(float design) const { return design * _uiScale; }
    // True while some scrollable button holds a finger.
    static bool isAnyButtonHeld() { return s_heldButton != nullptr; }

    const char* getKind() const override { return "ScrollableButton"; }
    void onExit() override;

protected:
    ScrollableButton() = default;
    ~ScrollableButton() override;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void showNormal();
    void showPressed();
    void releaseHold();
    // The point lies inside every scrolling view that clips this button.
    bool insideClippingViews(const engine::Vec2& world) const;

    std::string _normalPath;
    std::string _pressedPath;
    bool _sameImage = false;
    float _uiScale = 1.0f;
    engine::Color3B _normalColor;
    engine::Color3B _pressedColor = engine::Color3B::GRAY;
    engine::Sprite* _sprite = nullptr;
    Callback _callback;
    bool _dragged = false;
    bool _pressed = false;
    engine::EventListenerTouchOneByOne* _listener = nullptr;

    // The button holding a finger, shared by all scrollable buttons. A button
    // that leaves the scene while held gives it up, so a list rebuilt under a
    // finger never leaves every other button dead.
    static ScrollableButton* s_heldButton;
};
