#include "platform/VorxFirebaseManager.h"

#include <cstdlib>

#include "platform/VideoAdsManager.h"
#include "platform/VorxFirebase.h"

VorxFirebaseManager* VorxFirebaseManager::sharedManager() {
    static VorxFirebaseManager* instance = new VorxFirebaseManager();  // kept until the process ends
    return instance;
}

void VorxFirebaseManager::sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    const std::string value = getRemoteConfigValue("AnalyticsService");
    const int service = value.empty() ? 0 : static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
    if (service == 0 || service == 1) VorxFirebase::sendAnalyticsEvent(a, b, c, n);
    if (service == 0 || service == 2) VorxFirebase::sendGoogleAnalyticsEvent(a, b, c, n);
}

std::string VorxFirebaseManager::getRemoteConfigValue(const std::string& key) {
    return VorxFirebase::getRemoteConfigValue(key);
}

void VorxFirebaseManager::onRemoteFetchCompleted(bool) {}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdLoaded(const std::string&) {
    VideoAdsManager::sharedManager()->adLoadComplete();
}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdFailedToLoad(const std::string&) {
    VideoAdsManager::sharedManager()->adLoadFailed();
}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdClosed(const std::string&) {
    VideoAdsManager::sharedManager()->loadRewardAdsComplete();
}

void VorxFirebaseManager::onFireAdMobRewarded(const std::string&, const std::string&, double) {}
void VorxFirebaseManager::onFirebaseInAppMessagingParamsReceived(const std::string&) {}
void VorxFirebaseManager::onFirebaseMessagingParamsReceived(const std::string&) {}
