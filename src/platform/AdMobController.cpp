/*
 * Passes the game's rewarded-video requests on to VorxFirebase and turns the host's events into
 * signals for whoever listens. Loaded and failed are emitted at once; closed goes through the
 * scheduler first.
 */
#include "platform/AdMobController.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/VorxFirebase.h"

AdMobController* AdMobController::sharedManager() {
    static AdMobController controller;  // no state of its own
    return &controller;
}

void AdMobController::initAdmob() { VorxFirebase::initAdmob(); }
void AdMobController::loadAds(const std::string& unitId) { VorxFirebase::loadRewardedVideoAd(unitId); }
bool AdMobController::isAdsAvailable() { return VorxFirebase::isAdsAvailable(); }

void AdMobController::showRewardAds() {
    if (VorxFirebase::isAdsAvailable()) VorxFirebase::showRewardedAd();
}

void AdMobController::onRewardedVideoLoaded(bool) { videoLoaded.emit(); }
void AdMobController::onRewardedVideoFailedToLoad() { videoFailedToLoad.emit(); }

// The queued lambda captures nothing and fetches the singleton when it runs, so both flag and
// caller may be gone by then.
void AdMobController::onRewardedVideoClosed(bool) {
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [] { AdMobController::sharedManager()->videoClosed.emit(); });
}

void AdMobController::onRewardedVideoFinished(double, const std::string&) {}
