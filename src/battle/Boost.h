#pragma once
// One timed boost of the battle (auto tapper, magnet, double coins). A boost
// is stored only as its wall-clock start time; its remaining seconds are
// computed from that when the battle is built and counted down by a
// one-second timer afterwards, so it survives restarts with the time really
// left. The kinds differ only in the facts of BoostKind; the icons that show a
// boost are the battle's, kept here beside the time they show.
#include <cstdint>

#include "engine/Label.h"
#include "engine/Sprite.h"

struct BoostKind {
    const char* settingsKey;  // the start time in wall-clock seconds
    const char* tickKey;      // the one-second schedule's key on the battle node
    int endsAt;               // the remaining time at which the countdown ends the boost
};

class Boost {
public:
    static const BoostKind kAutoTapper;
    static const BoostKind kMagnet;
    static const BoostKind kDoubleCoins;

    explicit Boost(const BoostKind& kind) : kind_(&kind) {}

    // Seconds left of a boost started at `start` that lasts `duration`, at
    // `now`: -1 when it never started (start 0 or less). A start later than
    // `now` (the clock went back) counts as `now`, so a boost never shows
    // more than its duration; large values are kept well inside int.
    static int remaining(int64_t start, int duration, int64_t now);

    // The time read when the battle is built; shown while 0 or more.
    void load(int remainingSeconds) { time_ = remainingSeconds; }
    bool isShown() const { return time_ >= 0; }
    bool isRunning() const { return time_ > 0; }
    // Auto tapper and magnet start only when not already shown.
    bool mayStart() const { return time_ < 0; }
    // One second passed; true when that second ended the boost.
    bool tick() {
        time_ -= 1;
        return time_ <= kind_->endsAt;
    }
    void reset() { time_ = -1; }

    int time() const { return time_; }
    const BoostKind& kind() const { return *kind_; }

    // The icon (or badge) on the battle node and its countdown label, while shown.
    engine::Sprite* icon = nullptr;
    engine::Label* label = nullptr;

private:
    const BoostKind* kind_;
    int time_ = -1;
};
