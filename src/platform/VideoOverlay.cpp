#include "platform/VideoOverlay.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

using namespace engine;

VideoOverlay* VideoOverlay::show(double seconds, bool closesByItself, const std::string& fontFile, float uiScale,
                                 std::function<void()> onClose) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    auto* overlay = new VideoOverlay();
    overlay->autorelease();
    overlay->init(seconds, closesByItself, fontFile, uiScale, std::move(onClose));
    scene->addChild(overlay, ZOrder);
    return overlay;
}

VideoOverlay* VideoOverlay::shown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<VideoOverlay*>(scene->getChildByName(Name)) : nullptr;
}

bool VideoOverlay::init(double seconds, bool closesByItself, const std::string& fontFile, float uiScale,
                        std::function<void()> onClose) {
    const Size window = Director::getInstance()->getWinSize();
    initWithColor(Color4B(0, 0, 0, 255), window.width, window.height);
    setName(Name);
    onClose_ = std::move(onClose);
    closesByItself_ = closesByItself;
    secondsLeft_ = std::max(0, int(std::ceil(seconds)));
    // The sizes below are pixels of the 720-wide window, whose UI scale is
    // 1.125: at the UI scale the overlay keeps the same design size at every
    // window (a window's shorter side over 720 made it larger on wide ones).
    const float unit = uiScale / 1.125f;

    auto* title = Label::createWithTTF("Rewarded video", fontFile, 44 * unit);
    title->setName("VideoTitle");
    title->setPosition(Vec2(window.width / 2, window.height / 2 + 60 * unit));
    addChild(title);

    countdown_ = Label::createWithTTF(std::to_string(secondsLeft_), fontFile, 80 * unit);
    countdown_->setName("VideoCountdown");
    countdown_->setPosition(Vec2(window.width / 2, window.height / 2 - 60 * unit));
    addChild(countdown_);

    auto* closeLabel = Label::createWithTTF("Close", fontFile, 40 * unit);
    auto* close = MenuItemLabel::create(closeLabel, [this](Ref*) { closeVideo(); });
    close->setName("VideoCloseButton");
    auto* menu = Menu::createWithItem(close);
    menu->setPosition(Vec2(window.width - 90 * unit, window.height - 60 * unit));
    addChild(menu, 1);
    closeButton_ = menu;
    closeButton_->setVisible(secondsLeft_ == 0);

    // The video covers the game: nothing below gets a touch while it plays.
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    schedule([this](float dt) { tick(dt); }, 1.0f, "countdown");
    if (secondsLeft_ == 0 && closesByItself_) scheduleOnce([this](float) { closeVideo(); }, 0, "close");
    return true;
}

void VideoOverlay::tick(float) {
    // The test keeps a zero-length video at 0 when its first tick comes, instead of showing -1.
    if (secondsLeft_ > 0) --secondsLeft_;
    countdown_->setString(std::to_string(secondsLeft_));
    if (secondsLeft_ > 0) return;
    unschedule("countdown");
    closeButton_->setVisible(true);
    if (closesByItself_) closeVideo();
}

void VideoOverlay::notifyClosed() {
    // Moved out first, so a callback that closes the overlay again cannot run twice. The member is
    // then cleared explicitly because a moved-from std::function has no guaranteed state.
    auto close = std::move(onClose_);
    onClose_ = nullptr;
    if (close) close();
}

void VideoOverlay::closeVideo() {
    // Kept to the end of the frame: the button or timer that closes it is still running.
    retain();
    autorelease();
    notifyClosed();
    // The callback has already run and may have removed the overlay itself, hence the parent test.
    if (getParent() != nullptr) removeFromParentAndCleanup(true);
}

void VideoOverlay::onExit() {
    // Taken away with its scene: the video ends with it.
    notifyClosed();
    LayerColor::onExit();
}
