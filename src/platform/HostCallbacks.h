#pragma once
// The native entry points the host calls back, from any thread. The game's
// own set (nativeEntryPoints()) copies the arguments and hands the work to the
// engine's main-thread queue before anything touches game state; tests may
// give a host another set to listen to what it sends.
#include <string>

class HostCallbacks {
public:
    virtual ~HostCallbacks() = default;

    virtual void onRemoteFetchComplete(bool success) = 0;
    virtual void onFireAdmobRewardedVideoAdLoaded(const std::string& info) = 0;
    virtual void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& info) = 0;
    virtual void onFireAdmobRewardedVideoAdClosed(const std::string& info) = 0;
    virtual void onFireAdMobRewarded(const std::string& type, const std::string& info, double amount) = 0;
    virtual void onFireAdmobRewardedVideoStarted(const std::string& info) = 0;
    virtual void onFireAdmobRewardedVideoCompleted(const std::string& info) = 0;
    virtual void onFireAdmobRewardedVideoAdLeftApplication(const std::string& info) = 0;
    virtual void onFireAdmobRewardedVideoAdOpened() = 0;
    virtual void onFirebaseInAppMessagingParamsReceived(const std::string& params) = 0;
    virtual void onFirebaseMessagingParamsReceived(const std::string& params) = 0;
    // A message the host keeps until the game says it is handled
    // (PlatformHost::messageHandled), so that a message is granted once even
    // when the game is killed in between. Hosts that keep nothing use the two
    // entry points above; a listener that does not care about the id gets it
    // through them.
    virtual void onHostMessage(const std::string& messageId, const std::string& params, bool push) {
        (void)messageId;
        if (push) onFirebaseMessagingParamsReceived(params);
        else onFirebaseInAppMessagingParamsReceived(params);
    }
};

// The game's entry points: each reaches VorxFirebaseManager on the main thread.
HostCallbacks& nativeEntryPoints();
