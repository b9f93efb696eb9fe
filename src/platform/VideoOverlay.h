#pragma once
// The desktop host's rewarded video: a dark layer over the whole running
// scene that swallows every touch, with a countdown of the video's length and,
// once it has run out, a "Close" button. Headless there is no one to press it:
// the overlay closes by itself when the countdown ends. Closing (the button,
// the end of a headless countdown, the script command video-close, or the
// overlay leaving the scene) tells the host once that the video is closed.
#include <functional>
#include <string>

#include "engine/LayerColor.h"

namespace engine {
class Label;
}

class VideoOverlay : public engine::LayerColor {
public:
    static constexpr const char* Name = "VideoOverlay";
    static constexpr int ZOrder = 100000;  // above every panel and alert

    // Adds the overlay to the running scene, its texts at the game's UI
    // scale; nullptr without a scene.
    static VideoOverlay* show(double seconds, bool closesByItself, const std::string& fontFile, float uiScale,
                              std::function<void()> onClose);
    // The overlay in the running scene, if any.
    static VideoOverlay* shown();

    void closeVideo();
    int secondsLeft() const { return secondsLeft_; }
    void onExit() override;
    const char* getKind() const override { return "VideoOverlay"; }

private:
    VideoOverlay() = default;
    using engine::LayerColor::init;
    bool init(double seconds, bool closesByItself, const std::string& fontFile, float uiScale,
              std::function<void()> onClose);
    void tick(float);
    void notifyClosed();

    std::function<void()> onClose_;
    engine::Label* countdown_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    int secondsLeft_ = 0;
    bool closesByItself_ = false;
};
