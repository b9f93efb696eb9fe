#pragma once
// The native side's receiver of the host's analytics, remote-configuration,
// ads and messaging traffic. Its methods run on the main thread only: the host
// entry points hand every callback over through the engine's queue first.
#include <string>

class VorxFirebaseManager {
public:
    static VorxFirebaseManager* sharedManager();

    // Routes one analytics event to the service(s) chosen by the remote
    // value "AnalyticsService": 0 or unset both, 1 Firebase, 2 Google, else none.
    void sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n);
    std::string getRemoteConfigValue(const std::string& key);

    // Host callbacks, already on the main thread.
    void onRemoteFetchCompleted(bool success);
    void onFireAdmobRewardedVideoAdLoaded(const std::string& info);
    void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& info);
    void onFireAdmobRewardedVideoAdClosed(const std::string& info);
    void onFireAdMobRewarded(const std::string& type, const std::string& info, double amount);
    void onFirebaseInAppMessagingParamsReceived(const std::string& params);
    void onFirebaseMessagingParamsReceived(const std::string& params);

private:
    VorxFirebaseManager() = default;
};
