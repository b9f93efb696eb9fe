#pragma once
// The static calls into the host's analytics, remote-configuration and ads
// side. Each is one call on the installed PlatformHost; call them from the
// main thread.
#include <string>

class VorxFirebase {
public:
    static void initFireAnalytics();
    static void initGoogleAnalytics();
    static void initRemoteConfig();
    static std::string getRemoteConfigValue(const std::string& key);
    static void sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n);
    static void sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n);
    static void initAdmob();
    static void loadRewardedVideoAd(const std::string& adUnitId);
    static void showRewardedAd();
    static bool isAdsAvailable();
};
