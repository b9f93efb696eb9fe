/*
 * Simulates an ad network and remote configuration with scheduler timers instead of a thread.
 * Requests return at once and later() delivers their answers. A filled load sets the ready flag,
 * showing a video spends it, and a second timer ends the video with the reward event before the
 * closed event.
 */
#include "platform/SimHost.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"

// The generator is seeded from options_, not the moved-from parameter, so options_ must stay
// declared before random_.
SimHost::SimHost(SimHostOptions options, HostCallbacks* callbacks)
    : options_(std::move(options)), callbacks_(callbacks), random_(options_.seed) {}

SimHost::~SimHost() = default;

void SimHost::later(double seconds, std::function<void()> task) {
    // A timer outliving the host (a host replaced mid-run) does nothing.
    std::weak_ptr<int> alive = alive_;
    engine::Director::getInstance()->getScheduler()->schedule(
        [alive, task = std::move(task)](float) {
            // Tasks capture a raw `this`, so this check must come before they run.
            if (!alive.expired()) task();
        },
        this, 0, 0, float(seconds), false, "sim-host-" + std::to_string(nextTask_++));
}

void SimHost::initRemoteConfig() {
    if (options_.remoteConfigFile.empty()) return;
    std::string text;
    const engine::FileRead read = engine::readRegularFile(options_.remoteConfigFile, text);
    if (!read.ok())
        std::fprintf(stderr, "tapbattle: %s %s; remote values stay unset\n", options_.remoteConfigFile.c_str(),
                     read.problem().c_str());
    // With exceptions off, empty or malformed text gives a non-object, which is reported as a
    // failed fetch.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // Strings are stored bare and other values as JSON text, so 5 becomes "5".
    if (json.is_object())
        for (const auto& [key, value] : json.items())
            remoteValues_[key] = value.is_string()
                                     ? value.get<std::string>()
                                     : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const bool ok = json.is_object();
    later(0, [this, ok] { callbacks_->onRemoteFetchComplete(ok); });
}

std::string SimHost::getRemoteConfigValue(const std::string& key) {
    auto it = remoteValues_.find(key);
    return it == remoteValues_.end() ? "" : it->second;
}

void SimHost::loadRewardedVideoAd(const std::string& adUnitId) {
    // An unusable id draws no number and leaves the random sequence where it was. Draws lie below
    // 1, so a rate of 1 always fills and 0 never does.
    const bool filled = adUnitId != "0" && !adUnitId.empty() &&
                        std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.fillRate;
    later(options_.loadDelaySeconds, [this, filled, adUnitId] {
        if (filled) adReady_ = true;
        if (filled) callbacks_->onFireAdmobRewardedVideoAdLoaded(adUnitId);
        else callbacks_->onFireAdmobRewardedVideoAdFailedToLoad(adUnitId);
    });
}

void SimHost::showRewardedAd() {
    if (!adReady_ || showing_) return;
    adReady_ = false;
    showing_ = true;
    later(options_.videoSeconds, [this] {
        // Cleared before the events, so a listener can already show another ready video.
        showing_ = false;
        callbacks_->onFireAdMobRewarded("coins", "", 1.0);
        callbacks_->onFireAdmobRewardedVideoAdClosed("");
    });
}
