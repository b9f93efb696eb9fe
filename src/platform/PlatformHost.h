#pragma once
// The host side of the game: the ads network, the two analytics services,
// remote configuration and messaging. On a phone these are static calls into
// the Java host; here they are one interface with a desktop simulation
// (DesktopHost) and a recording fake for tests (FakeHost).
//
// The game calls the host on its main thread. The host answers later, from a
// thread of its own, through the native entry points (HostCallbacks).
#include <memory>
#include <string>

class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    // The ads-and-analytics manager.
    virtual void initFireAnalytics() = 0;
    virtual void initRemoteConfig() = 0;                                   // answered by onRemoteFetchComplete
    virtual std::string getRemoteConfigValue(const std::string& key) = 0;  // "" when unset
    virtual void logAnalyticEvent(const std::string& a, const std::string& b, const std::string& c, int n) = 0;
    virtual void initAdmob() = 0;
    virtual void loadRewardedVideoAd(const std::string& adUnitId) = 0;  // answered by loaded / failed
    virtual bool isAdsAvailable() = 0;
    virtual void showRewardedAd() = 0;  // answered by closed

    // The Google Analytics class.
    virtual void initGoogleAnalytics() = 0;
    virtual void sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) = 0;

    // A message the host delivered with an id (HostCallbacks::onHostMessage)
    // has been handled, its grant written: the host may forget it. Called on
    // the main thread.
    virtual void messageHandled(const std::string& messageId) { (void)messageId; }

    // The host the game talks to. Never null: before install() a host that
    // does nothing (no ads, no remote values) stands in.
    static std::shared_ptr<PlatformHost> current();
    // Replaces the current host (nullptr puts the do-nothing host back).
    static void install(std::shared_ptr<PlatformHost> host);
    // True once a host other than the do-nothing one is installed.
    static bool isInstalled();
};
