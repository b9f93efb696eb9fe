#pragma once
// The host of the desktop game. It simulates what the phone's Java side does:
//  - an ad network that answers a rewarded-video load after a delay, filling
//    a share of the requests, and "shows" a loaded video (through a presenter
//    hook when the game installs one, else the video closes by itself);
//  - remote configuration read from remote_config.json in the data directory
//    (a JSON object; strings are taken as they are, other values as JSON text);
//  - analytics appended as JSON lines to analytics.jsonl in the data directory;
//  - messaging events injected by a tool or the script driver.
// Every answer is sent from the host's own thread to the native entry points,
// like the real host does. All state is behind one mutex.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostCallbacks.h"
#include "platform/PlatformHost.h"

struct DesktopHostOptions {
    std::string dataDir;       // where the two files live; "" = current directory
    double fillRate = 0.9;     // share of loads that succeed, 0..1
    int loadDelayMs = 1500;    // from a load request to its answer
    int fetchDelayMs = 300;    // from initRemoteConfig to onRemoteFetchComplete
    int videoLengthMs = 3000;  // how long a video plays when no presenter closes it
    std::uint32_t seed = 0;    // fill-rate draws; 0 picks a random seed
};

class DesktopHost final : public PlatformHost {
public:
    static constexpr const char* RemoteConfigFile = "remote_config.json";
    static constexpr const char* AnalyticsFile = "analytics.jsonl";

    explicit DesktopHost(DesktopHostOptions options, HostCallbacks* callbacks = &nativeEntryPoints());
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void initFireAnalytics() override;
    void initRemoteConfig() override;
    std::string getRemoteConfigValue(const std::string& key) override;
    void logAnalyticEvent(const std::string& a, const std::string& b, const std::string& c, int n) override;
    void initAdmob() override;
    void loadRewardedVideoAd(const std::string& adUnitId) override;
    bool isAdsAvailable() override;
    void showRewardedAd() override;
    void initGoogleAnalytics() override;
    void sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) override;

    // The full-screen video: called on the thread that asked for the show
    // (the game's main thread) with a function to call, from any thread, once
    // the viewer closes it. Without a presenter the video closes by itself.
    using VideoPresenter = std::function<void(std::function<void()> close)>;
    void setVideoPresenter(VideoPresenter presenter);

    // Messages as the messaging service would deliver them ("k=v&k=v").
    void injectInAppMessage(const std::string& params);
    void injectPushMessage(const std::string& params);

    // Blocks until every answer scheduled so far has been sent (tests and tools).
    void waitIdle();

private:
    using Clock = std::chrono::steady_clock;
    void post(int delayMs, std::function<void()> task);
    void run();
    void finishVideo();
    void appendAnalytics(const char* service, const std::string& a, const std::string& b, const std::string& c, int n);
    std::string path(const char* file) const;

    const DesktopHostOptions options_;
    HostCallbacks* const callbacks_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    bool adReady_ = false;
    bool showing_ = false;
    std::map<std::string, std::string> remoteValues_;
    std::mt19937 random_;
    VideoPresenter presenter_;
    std::mutex fileMutex_;
    std::thread thread_;  // last: starts once everything above exists
};
