#pragma once
// A screen that offers a reward for watching a video. It asks
// VideoAdsManager::isVideoAdsAvailable(), then showVideoAds(this); the reward
// arrives once, on the main thread, after the viewer has closed the video:
//
//   void OfflineEarning::provideContentForViewAdd(const std::string&) { acceptReward(); ... }
//
// A screen that goes away before its reward must not be called any more: the
// destructor withdraws it, and a screen that leaves the battle HUD while it
// stays alive (a closed panel waiting for its release) calls
// VideoAdsManager::withdrawDelegate(this) itself when it closes.
#include <string>

class VideoAdsDelegate {
public:
    virtual ~VideoAdsDelegate();
    // `reward` is always "rewarded Add".
    virtual void provideContentForViewAdd(const std::string& reward) { (void)reward; }
};
