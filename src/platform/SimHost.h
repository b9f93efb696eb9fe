#pragma once
// The host of the sim's unattended runs: everything it answers follows from
// the seed and the frames, so a run comes out the same every time.
//  - a video load fills with the fill rate (every load by default), drawn
//    from its own seeded generator (the game's random numbers stay as they
//    are), and is answered after its delay on the engine's clock;
//  - a shown video closes after its length on the same clock;
//  - remote values come only from a JSON file when one is named;
//  - analytics go nowhere; no message ever arrives.
// Its answers go through the native entry points like any host's, so they
// reach the game through the main-thread queue a frame later.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/HostCallbacks.h"
#include "platform/PlatformHost.h"

struct SimHostOptions {
    std::uint32_t seed = 1;
    double fillRate = 1.0;
    double loadDelaySeconds = 1.5;
    double videoSeconds = 30;
    std::string remoteConfigFile;  // "" leaves every remote value unset
};

class SimHost final : public PlatformHost {
public:
    explicit SimHost(SimHostOptions options, HostCallbacks* callbacks = &nativeEntryPoints());
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    void initFireAnalytics() override {}
    void initRemoteConfig() override;
    std::string getRemoteConfigValue(const std::string& key) override;
    void logAnalyticEvent(const std::string&, const std::string&, const std::string&, int) override {}
    void initAdmob() override {}
    void loadRewardedVideoAd(const std::string& adUnitId) override;
    bool isAdsAvailable() override { return adReady_ && !showing_; }
    void showRewardedAd() override;
    void initGoogleAnalytics() override {}
    void sendGoogleAnalyticsEvent(const std::string&, const std::string&, const std::string&, int) override {}

private:
    void later(double seconds, std::function<void()> task);

    SimHostOptions options_;
    HostCallbacks* const callbacks_;
    std::mt19937 random_;
    std::map<std::string, std::string> remoteValues_;
    bool adReady_ = false;
    bool showing_ = false;
    unsigned long long nextTask_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
