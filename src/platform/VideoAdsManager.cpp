/*
 * Walks the configured list of ad codes until a unit can be requested, then passes a closed
 * video's reward to the delegate that asked for it. AdMobController's signals drive it: a failure
 * moves the search index forward, a load moves it back by up to two, and a close pays the delegate
 * and searches again.
 */
#include "platform/VideoAdsManager.h"

#include <cstdio>

#include "platform/AdMobController.h"
#include "platform/Config.h"
#include "platform/VideoAdsDelegate.h"
#include "platform/VorxFirebaseManager.h"

namespace {
VideoAdsManager* s_instance = nullptr;
constexpr const char* kReward = "rewarded Add";
}  // namespace

// Uses existingManager() so that destroying a screen never creates a manager.
VideoAdsDelegate::~VideoAdsDelegate() {
    if (VideoAdsManager* manager = VideoAdsManager::existingManager()) manager->withdrawDelegate(this);
}

VideoAdsManager* VideoAdsManager::sharedManager() {
    if (s_instance == nullptr) {
        // The pointer is set before init() runs, so a nested sharedManager() call finds this
        // instance instead of making a second.
        s_instance = new VideoAdsManager();  // kept until the process ends
        s_instance->init();
    }
    return s_instance;
}

VideoAdsManager* VideoAdsManager::existingManager() { return s_instance; }

void VideoAdsManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The connected lambdas hold a raw `this`, so they must be disconnected before the object goes.
VideoAdsManager::~VideoAdsManager() {
    AdMobController* controller = AdMobController::sharedManager();
    controller->videoLoaded.disconnect(loadedKey_);
    controller->videoFailedToLoad.disconnect(failedKey_);
    controller->videoClosed.disconnect(closedKey_);
}

bool VideoAdsManager::init() {
    AdMobController* controller = AdMobController::sharedManager();
    // Connected before the first load is requested, so that its answer cannot be missed.
    loadedKey_ = controller->videoLoaded.connect([this] { adLoadComplete(); });
    failedKey_ = controller->videoFailedToLoad.connect([this] { adLoadFailed(); });
    closedKey_ = controller->videoClosed.connect([this] { loadRewardAdsComplete(); });
    controller->initAdmob();
    setRunningAdType();
    loadAds();
    return true;
}

// For example, 205 gives RewardedVideo and 305 gives SourceRange301; a code outside the ranges,
// such as 600, falls back to RewardedVideo.
VideoAdsManager::VideoAdsType VideoAdsManager::typeForCode(int code) {
    if (code >= 401 && code <= 500) return SourceRange401;
    if (code >= 301 && code <= 400) return SourceRange301;
    if (code >= 201 && code <= 300) return RewardedVideo;
    if (code >= 101 && code <= 200) return SourceRange101;
    return RewardedVideo;
}

void VideoAdsManager::setRunningAdType() {
    runningType_ = RewardedVideo;
    const std::vector<int>& order = VorxFirebaseManager::sharedManager()->adSearchOrder;
    if (searchIndex_ < order.size()) runningType_ = typeForCode(order[searchIndex_]);
}

bool VideoAdsManager::isSearchExhausted() const {
    return searchIndex_ >= VorxFirebaseManager::sharedManager()->adSearchOrder.size();
}

std::string VideoAdsManager::getAdsUnitId() const {
    const std::vector<int>& order = VorxFirebaseManager::sharedManager()->adSearchOrder;
    if (searchIndex_ >= order.size()) return "0";
    return Config::sharedManager()->getRewardedAdUnitId(order[searchIndex_]);
}

// Ends with one request made or the list exhausted. With the order 301,201 the first code is
// skipped and the unit for 201 is requested.
void VideoAdsManager::loadAds() {
    // A loop rather than failure calling search calling failure: a long
    // remote order of unusable codes must not grow the stack.
    while (!isSearchExhausted()) {
        setRunningAdType();
        if (runningType_ != RewardedVideo) {
            ++searchIndex_;
            continue;
        }
        currentUnitId_ = getAdsUnitId();
        if (currentUnitId_ == "0") {
            ++searchIndex_;  // a failed load: straight on to the next code
            continue;
        }
        AdMobController::sharedManager()->loadAds(currentUnitId_);
        return;
    }
}

void VideoAdsManager::adLoadFailed() {
    ++searchIndex_;
    if (!isSearchExhausted()) loadAds();
}

void VideoAdsManager::adLoadComplete() {
#ifndef NDEBUG
    std::fprintf(stderr, "VideoAdsManager------------------------------adLoadComplete\n");
#endif
    // Index 5 becomes 3, so the next search retries two earlier codes; small values go to 0
    // because an unsigned subtraction would wrap.
    searchIndex_ = searchIndex_ <= 2 ? 0 : searchIndex_ - 2;
}

void VideoAdsManager::restartAdLoad() {
    if (!isSearchExhausted()) return;
    const size_t length = VorxFirebaseManager::sharedManager()->adSearchOrder.size();
    // Six codes restart at index 4, retrying only the last two.
    searchIndex_ = length <= 2 ? 0 : unsigned(length - 2);
    loadAds();
}

bool VideoAdsManager::isVideoAdsAvailable() {
    return runningType_ == RewardedVideo && AdMobController::sharedManager()->isAdsAvailable();
}

void VideoAdsManager::showVideoAds(VideoAdsDelegate* delegate) {
    if (!isVideoAdsAvailable()) return;
    // Set only once a video is available, so a refused call leaves an earlier waiting delegate in
    // place.
    waitingDelegate_ = delegate;
    AdMobController::sharedManager()->showRewardAds();
}

void VideoAdsManager::loadRewardAdsComplete() {
    // Cleared before the call: a delegate that shows the next video from its
    // reward must stay the waiting one.
    VideoAdsDelegate* delegate = waitingDelegate_;
    waitingDelegate_ = nullptr;
    // Null after a withdrawal: no reward is paid, but the next load still starts.
    if (delegate != nullptr) delegate->provideContentForViewAdd(kReward);
    loadAds();
}

void VideoAdsManager::withdrawDelegate(VideoAdsDelegate* delegate) {
    // The comparison keeps one screen's withdrawal from cancelling another's wait.
    if (delegate != nullptr && waitingDelegate_ == delegate) waitingDelegate_ = nullptr;
}
