/*
 * Passes the game's rewarded-video requests down to VorxFirebase and turns the load and close
 * events coming back into calls on VideoAdsManager. The reward hangs on the close event alone,
 * since the finished event does nothing.
 */
#include "platform/AdMobController.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/VideoAdsManager.h"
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

void AdMobController::onRewardedVideoLoaded(bool) { VideoAdsManager::sharedManager()->adLoadComplete(); }
void AdMobController::onRewardedVideoFailedToLoad() { VideoAdsManager::sharedManager()->adLoadFailed(); }

void AdMobController::onRewardedVideoClosed(bool) {
    // The reward comes a frame later, once whatever closed the video is done.
    engine::Director::getInstance()->getScheduler()->runOnMainThread([] {
        // The manager is looked up when this runs, not when the video closes, so one that has gone
        // by then gives null and the reward step is skipped.
        if (VideoAdsManager* manager = VideoAdsManager::existingManager()) manager->loadRewardAdsComplete();
    });
}

void AdMobController::onRewardedVideoFinished(double, const std::string&) {}
