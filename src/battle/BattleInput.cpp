#include "battle/BattleInput.h"

#include "data/AssetPaths.h"
#include "data/StoredValues.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/UserDefault.h"

namespace {
const char* const kLastTimePlay = "lastTimePlay";
}

BattleInput::~BattleInput() {
    if (listener_) listener_->release();
}

void BattleInput::start() {
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (onTap) onTap(touch);
        return true;
    };
    view_.host->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, view_.host);
}

void BattleInput::stop() {
    if (!listener_) return;
    view_.host->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
    listener_ = nullptr;
}

void PlayTimeStamp::startLastTimePlay() {
    engine::Clock* clock = view_.ctx.clock;
    auto write = [clock](float) {
        // Never back: while the clock is behind the stored time, it stays.
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        const int64_t last = settings->getInteger64ForKey(SettingsKeys::LastTimePlay, 0);
        settings->setInteger64ForKey(SettingsKeys::LastTimePlay, stored::forwardStamp(last, clock->seconds()));
    };
    write(0);
    view_.host->schedule(write, 20.0f, kLastTimePlay);
}
