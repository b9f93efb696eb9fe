#pragma once
// A host that does nothing: no ad ever fills, no remote value is set,
// analytics go nowhere, and nothing answers from another thread. It stands in
// before a real host is installed, and serves unattended runs that must come
// out the same every time.
#include <string>

#include "platform/PlatformHost.h"

class SilentHost final : public PlatformHost {
public:
    void initFireAnalytics() override {}
    void initRemoteConfig() override {}
    std::string getRemoteConfigValue(const std::string&) override { return ""; }
    void logAnalyticEvent(const std::string&, const std::string&, const std::string&, int) override {}
    void initAdmob() override {}
    void loadRewardedVideoAd(const std::string&) override {}
    bool isAdsAvailable() override { return false; }
    void showRewardedAd() override {}
    void initGoogleAnalytics() override {}
    void sendGoogleAnalyticsEvent(const std::string&, const std::string&, const std::string&, int) override {}
};
