/*
 * Forwards each static call to the PlatformHost that is current at that moment, and hands back its
 * answer where there is one. No state is kept here, so a host has to be installed before the first
 * call.
 */
#include "platform/VorxFirebase.h"

#include "platform/PlatformHost.h"

void VorxFirebase::initFireAnalytics() { PlatformHost::current()->initFireAnalytics(); }
void VorxFirebase::initGoogleAnalytics() { PlatformHost::current()->initGoogleAnalytics(); }
void VorxFirebase::initRemoteConfig() { PlatformHost::current()->initRemoteConfig(); }

std::string VorxFirebase::getRemoteConfigValue(const std::string& key) {
    return PlatformHost::current()->getRemoteConfigValue(key);
}

void VorxFirebase::sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    // The host's name for this call differs from the one here; the Google variant below keeps the
    // same name on both sides.
    PlatformHost::current()->logAnalyticEvent(a, b, c, n);
}

void VorxFirebase::sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    PlatformHost::current()->sendGoogleAnalyticsEvent(a, b, c, n);
}

void VorxFirebase::initAdmob() { PlatformHost::current()->initAdmob(); }

void VorxFirebase::loadRewardedVideoAd(const std::string& adUnitId) {
    PlatformHost::current()->loadRewardedVideoAd(adUnitId);
}

void VorxFirebase::showRewardedAd() { PlatformHost::current()->showRewardedAd(); }
bool VorxFirebase::isAdsAvailable() { return PlatformHost::current()->isAdsAvailable(); }
