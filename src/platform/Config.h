#pragma once
// The ad settings: the rewarded ad-unit identifiers of the source codes 201
// to 206. They are settings ("RewardedAdUnit201" ... "RewardedAdUnit206" in
// the settings store), read when the singleton is made; a missing setting
// gives the built-in identifier of that code. Main thread only.
#include <array>
#include <string>

class Config {
public:
    static constexpr int FirstRewardedCode = 201;
    static constexpr int RewardedCodeCount = 6;

    static Config* sharedManager();
    static void destroyInstance();
    bool init();

    // The identifier of a code from 201 to 206; "0" for any other code or an
    // empty setting.
    std::string getRewardedAdUnitId(int code) const;
    // "RewardedAdUnit" + code.
    static std::string settingsKey(int code);
    // The built-in identifier of a code (38 characters: publisher "/" unit).
    static std::string defaultRewardedAdUnitId(int code);

private:
    Config() = default;
    std::array<std::string, RewardedCodeCount> rewardedAdUnitIds_;
};
