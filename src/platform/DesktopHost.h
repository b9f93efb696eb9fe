#pragma once
// The host of the desktop game. It simulates what the phone's Java side does:
//  - an ad network that answers a rewarded-video load after a delay, filling
//    a share of the requests (both per ad-unit id, from the host file
//    ad_network.json in the data directory), and "shows" a loaded video
//    through a presenter hook (the game's overlay), else the video closes by
//    itself after its length;
//  - remote configuration read from remote_config.json in the data directory
//    (a JSON object; strings are taken as they are, other values as JSON text);
//  - analytics appended as JSON lines to analytics.jsonl in the data directory;
//  - messaging: messages left in the inbox folder of the data directory (one
//    file a message, see postToInbox) are delivered while the game runs and at
//    the next start; a message file goes once the game has handled it.
// Every answer is sent from the host's own thread to the native entry points,
// like the real host does. All state is behind one mutex.
//
// Time: on the real clock the host thread waits by itself. On virtual time
// (headless games, tests) answers fall due only as advance() moves the host's
// clock, and advance() returns once every answer due by then has been sent,
// so a headless run is the same every time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HostCallbacks.h"
#include "platform/PlatformHost.h"

struct AdUnitBehaviour {
    double fillRate = 0.9;   // share of loads that succeed, 0..1
    int loadDelayMs = 1500;  // from a load request to its answer
};

struct DesktopHostOptions {
    std::string dataDir;    // where the host's files live; "" = current directory
    double fillRate = 0.9;  // units without their own entry
    int loadDelayMs = 1500;
    std::map<std::string, AdUnitBehaviour> units;  // per ad-unit id
    int fetchDelayMs = 300;                        // from initRemoteConfig to onRemoteFetchComplete
    int videoLengthMs = 3000;                      // how long a video plays
    std::uint32_t seed = 0;                        // fill-rate draws; 0 picks a random seed
    bool virtualTime = false;                      // answers fall due only through advance()
    bool watchInbox = false;                       // deliver the messages of the inbox folder
    int inboxPollMs = 500;
    // No host thread (a browser has none to give): answers are sent on the
    // caller's thread from advance() and pump(), which the game calls every frame.
    bool threadless = false;
    // Where analytics lines go instead of the analytics file (a browser's console).
    std::function<void(const std::string& line)> analyticsSink;

    // Reads the host file (ad_network.json) of dataDir over these values. A
    // missing file changes nothing; an unusable one or unusable values are
    // named in error and left out (the rest still applies).
    void readHostFile(std::string& error);
    AdUnitBehaviour behaviourOf(const std::string& unitId) const;
};

class DesktopHost final : public PlatformHost {
public:
    static constexpr const char* RemoteConfigFile = "remote_config.json";
    // The values of the last fetch that answered, served from the next start
    // on until a fetch answers again (as a phone's remote-config client keeps
    // its last activated values).
    static constexpr const char* FetchedConfigFile = "remote_config.fetched.json";
    static constexpr const char* AnalyticsFile = "analytics.jsonl";
    static constexpr const char* HostFile = "ad_network.json";
    static constexpr const char* InboxFolder = "inbox";
    static constexpr std::size_t MaxMessageBytes = 64 * 1024;

    explicit DesktopHost(DesktopHostOptions options, HostCallbacks* callbacks = &nativeEntryPoints());
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The host of the game itself, installed as the current host: the host
    // file of dataDir, virtual time when the engine's clock is virtual (moved
    // by the frames), the inbox watched, and videos shown as an overlay in the
    // running scene whose texts use fontFile, laid out at the UI scale the
    // game reports when the video starts.
    static std::shared_ptr<DesktopHost> installForGame(const std::string& dataDir, const std::string& fontFile,
                                                       std::function<float()> uiScale);
    // Adjusts the options of every later installForGame (the browser's page
    // runs the host without a thread and sends analytics to its console).
    static void setGameOptionsHook(std::function<void(DesktopHostOptions&)> hook);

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
    void messageHandled(const std::string& messageId) override;

    // The full-screen video: called on the thread that asked for the show
    // (the game's main thread) with the video's length and a function to
    // call, from any thread, once the viewer closes it. Without a presenter
    // the video closes by itself after its length.
    using VideoPresenter = std::function<void(double seconds, std::function<void()> close)>;
    void setVideoPresenter(VideoPresenter presenter);
    // Closes the video being shown now (a second close changes nothing).
    void closeVideo();
    bool isShowingVideo();
    // Every ad unit fills this share of its loads from now on (0..1).
    void setFillRate(double rate);
    double videoLengthSeconds() const { return options_.videoLengthMs / 1000.0; }

    // Messages as the messaging service would deliver them ("k=v&k=v").
    void injectInAppMessage(const std::string& params);
    void injectPushMessage(const std::string& params);

    // Leaves a message in the inbox of a data directory, written whole (a
    // temporary file renamed into place): the game running there picks it up,
    // else the next start does. The new message's id is put in id.
    static bool postToInbox(const std::string& dataDir, const std::string& text, bool push, std::string& id,
                            std::string& error);

    // Virtual time only: moves the host's clock on and returns once every
    // answer due by then has been sent.
    void advance(double seconds);
    // Blocks until every answer scheduled so far has been sent (on virtual
    // time: every answer due now).
    void waitIdle();
    // Threadless only: sends every answer due now, on the calling thread.
    void pump();

private:
    using Clock = std::chrono::steady_clock;
    double nowMs() const;  // with mutex_ held
    bool scanDue() const;  // with mutex_ held
    bool settled() const;  // with mutex_ held: nothing due now, nothing running
    void post(double delayMs, std::function<void()> task);
    void run();
    bool runDue(std::unique_lock<std::mutex>& lock);  // one due task or inbox scan; false when none
    void finishVideo();
    void scanInbox();
    void appendAnalytics(const char* service, const std::string& a, const std::string& b, const std::string& c, int n);
    std::string path(const std::string& file) const;
    // Remote values of a JSON object's members (strings as they are, other
    // values as JSON text); false when the text is not a JSON object.
    static bool parseRemoteValues(const std::string& text, std::map<std::string, std::string>& values);

    DesktopHostOptions options_;                       // fill rates change through setFillRate (under mutex_)
    const std::string inboxPath_ = path(InboxFolder);  // looked at every poll, from any frame
    HostCallbacks* const callbacks_;
    const Clock::time_point started_ = Clock::now();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<double, std::function<void()>> tasks_;  // by due time in ms
    double virtualNowMs_ = 0;
    double nextPollMs_ = 0;
    // Virtual time: the inbox is scanned when its folder's time changes.
    bool scanRequested_ = false;
    bool inboxSeen_ = false;
    std::pair<long long, long long> inboxChanged_;
    bool busy_ = false;
    bool stopping_ = false;
    bool adReady_ = false;
    bool showing_ = false;
    std::map<std::string, std::string> remoteValues_;
    std::set<std::string> delivered_;  // inbox messages handed over in this run
    std::mt19937 random_;
    VideoPresenter presenter_;
    std::mutex fileMutex_;
    // A close handed to the game's overlay outlives nothing: once the host is
    // gone (replaced on the main thread) it does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::thread thread_;  // started last, once everything above exists
};
