/*
 * Turns touches into onTap calls through two swallowing listeners: one on the host, which claims
 * whatever touch reaches it, and one on a catcher node higher up, which claims only touches inside
 * opponentArea. start() registers both and stop() removes them. Apart from that, PlayTimeStamp has
 * the host's scheduler store the play time again and again.
 */
#include "battle/BattleInput.h"

#include "data/AssetPaths.h"
#include "data/StoredValues.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace {
// The name of the scheduled job on the host; the stored value has its own key in SettingsKeys.
const char* const kLastTimePlay = "lastTimePlay";
// Over the ads layer (10), under the boss buttons (100).
constexpr int kCatcherZ = 50;

// Takes the pointer by reference to null it, so a second stop() does nothing. The release comes
// after the removal, which still needs the listener.
void drop(engine::Node* host, engine::EventListenerTouchOneByOne*& listener) {
    if (!listener) return;
    host->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}
}  // namespace

// Gives up only the references taken in start(), without touching the host; after stop() both
// pointers are null.
BattleInput::~BattleInput() {
    if (listener_) listener_->release();
    if (opponentListener_) opponentListener_->release();
}

void BattleInput::start() {
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (onTap) onTap(touch);
        // Claims the touch even when onTap is unset.
        return true;
    };
    view_.host->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, view_.host);

    // An empty node that draws nothing: it only gives the second listener its place in the scene
    // order.
    opponentCatcher_ = engine::Node::create();
    opponentCatcher_->setName("opponentTouch");
    view_.host->addChild(opponentCatcher_, kCatcherZ);
    opponentListener_ = engine::EventListenerTouchOneByOne::create();
    opponentListener_->retain();
    opponentListener_->setSwallowTouches(true);
    opponentListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Rect area = opponentArea ? opponentArea() : engine::Rect();
        // Refusing leaves the touch to whatever lies below, down to the host's listener, so a
        // touch beside the opponent can still be a tap.
        if (area.size.width <= 0 || area.size.height <= 0 || !area.containsPoint(touch->getLocation())) return false;
        if (onTap) onTap(touch);
        return true;
    };
    view_.host->getEventDispatcher()->addEventListenerWithSceneGraphPriority(opponentListener_, opponentCatcher_);
}

void BattleInput::stop() {
    drop(view_.host, listener_);
    drop(view_.host, opponentListener_);
}

void PlayTimeStamp::startLastTimePlay() {
    engine::Clock* clock = view_.ctx.clock;
    // Captures the clock and not this, so the scheduled job needs the clock to live on but not the
    // PlayTimeStamp.
    auto write = [clock](float) {
        // Never back: while the clock is behind the stored time, it stays.
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        const int64_t last = settings->getInteger64ForKey(SettingsKeys::LastTimePlay, 0);
        settings->setInteger64ForKey(SettingsKeys::LastTimePlay, stored::forwardStamp(last, clock->seconds()));
    };
    write(0);
    view_.host->schedule(write, 20.0f, kLastTimePlay);
}
