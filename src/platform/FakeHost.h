#pragma once
// A host for tests: records every call the game makes, answers from values
// the test sets, and fires host callbacks only when the test says so.
//
//   auto host = std::make_shared<FakeHost>();
//   PlatformHost::install(host);
//   ... start the game ...
//   EXPECT_EQ(host->count("initAdmob"), 1);
//   host->fireOnHostThread([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdLoaded(""); });
//
// A watched video in a game test: setAdsAvailable(true) (from then on
// VideoAdsManager::isVideoAdsAvailable() is true) and fire the loaded event
// (a frame later it moves the search index); the screen calls
// showVideoAds(this); setAdsAvailable(false) and fire the closed
// event: the reward reaches the screen two frames later (the event crosses to
// the main thread, then the reward is handed on from there).
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/HostCallbacks.h"
#include "platform/PlatformHost.h"

class FakeHost final : public PlatformHost {
public:
    explicit FakeHost(HostCallbacks* callbacks = &nativeEntryPoints()) : callbacks_(callbacks) {}

    void initFireAnalytics() override { record("initFireAnalytics"); }
    void initRemoteConfig() override { record("initRemoteConfig"); }
    std::string getRemoteConfigValue(const std::string& key) override;
    void logAnalyticEvent(const std::string& a, const std::string& b, const std::string& c, int n) override;
    void initAdmob() override { record("initAdmob"); }
    void loadRewardedVideoAd(const std::string& adUnitId) override;
    bool isAdsAvailable() override;
    void showRewardedAd() override { record("showRewardedAd"); }
    void initGoogleAnalytics() override { record("initGoogleAnalytics"); }
    void sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) override;
    void messageHandled(const std::string& messageId) override { record("messageHandled(" + messageId + ")"); }

    // Every call so far, in order: "initAdmob", "logAnalyticEvent(GameApp,0,0,1)",
    // "loadRewardedVideoAd(unit)", "getRemoteConfigValue(key)", "messageHandled(id)".
    std::vector<std::string> calls() const;
    // How many calls had this name (the part before any "(").
    int count(const std::string& name) const;
    void clearCalls();

    void setRemoteConfigValue(const std::string& key, const std::string& value);
    void setAdsAvailable(bool available);

    // The entry points this host answers to, for firing on the test's thread.
    HostCallbacks& callbacks() { return *callbacks_; }
    // Fires from a thread of its own, as the real host does, and waits for it.
    void fireOnHostThread(const std::function<void(HostCallbacks&)>& fire);

private:
    void record(std::string call);

    HostCallbacks* const callbacks_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> remoteValues_;
    bool adsAvailable_ = false;
};
