#include "platform/VideoAdsManager.h"

#include "platform/VorxFirebase.h"

VideoAdsManager* VideoAdsManager::sharedManager() {
    static VideoAdsManager* instance = [] {
        auto* manager = new VideoAdsManager();  // kept until the process ends
        manager->init();
        return manager;
    }();
    return instance;
}

bool VideoAdsManager::init() {
    VorxFirebase::initAdmob();
    return true;
}

void VideoAdsManager::adLoadComplete() {}
void VideoAdsManager::adLoadFailed() {}
void VideoAdsManager::loadRewardAdsComplete() {}
