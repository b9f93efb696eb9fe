#include "platform/PlatformHost.h"

#include <mutex>

namespace {

// Stands in until a real host is installed: nothing loads, nothing is set.
class NoHost final : public PlatformHost {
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
    void sendGoogleAnalyticsEvent(const std::string&, const std::string&, const std::string&,
                                  int) override {}
};

std::mutex& hostMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<PlatformHost>& installedHost() {
    static std::shared_ptr<PlatformHost> host;
    return host;
}

}  // namespace

std::shared_ptr<PlatformHost> PlatformHost::current() {
    static const std::shared_ptr<PlatformHost> none = std::make_shared<NoHost>();
    std::lock_guard<std::mutex> lock(hostMutex());
    return installedHost() ? installedHost() : none;
}

void PlatformHost::install(std::shared_ptr<PlatformHost> host) {
    std::shared_ptr<PlatformHost> previous;
    {
        std::lock_guard<std::mutex> lock(hostMutex());
        previous = std::move(installedHost());
        installedHost() = std::move(host);
    }
    // The previous host (and its thread) goes away outside the lock.
}

bool PlatformHost::isInstalled() {
    std::lock_guard<std::mutex> lock(hostMutex());
    return installedHost() != nullptr;
}
