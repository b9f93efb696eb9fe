/*
 * Holds one rewarded ad-unit identifier per source code, copied from the settings store when the
 * singleton is first used. Lookups read that copy; after destroyInstance() the next
 * sharedManager() reads the settings again.
 */
#include "platform/Config.h"

#include <cstdio>

#include "engine/UserDefault.h"

namespace {
Config* s_instance = nullptr;
}

Config* Config::sharedManager() {
    if (s_instance == nullptr) {
        s_instance = new Config();  // kept until the process ends
        s_instance->init();
    }
    return s_instance;
}

void Config::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

std::string Config::settingsKey(int code) { return "RewardedAdUnit" + std::to_string(code); }

std::string Config::defaultRewardedAdUnitId(int code) {
    char id[40];
    // Code 201 gives the unit part 0000000201. The 38 characters and the terminator fit in the 40
    // bytes.
    std::snprintf(id, sizeof id, "ca-app-pub-0000000000000000/%010d", code);
    return id;
}

bool Config::init() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (int i = 0; i < RewardedCodeCount; ++i) {
        const int code = FirstRewardedCode + i;
        rewardedAdUnitIds_[size_t(i)] =
            settings->getStringForKey(settingsKey(code).c_str(), defaultRewardedAdUnitId(code));
    }
    return true;
}

std::string Config::getRewardedAdUnitId(int code) const {
    if (code < FirstRewardedCode || code >= FirstRewardedCode + RewardedCodeCount) return "0";
    // Code 206 becomes index 5, the last one.
    const std::string& id = rewardedAdUnitIds_[size_t(code - FirstRewardedCode)];
    return id.empty() ? "0" : id;
}
