#pragma once
// Keeps one rewarded video loaded and hands its reward to the screen that
// asked for it. Main thread only: the host's loaded, failed and closed events
// reach it through the main-thread queue.
//
// The search: the order of source codes (VorxFirebaseManager::adSearchOrder,
// the default or the remote "adSearchOrder") is walked from the search index;
// codes of the skipped ranges (101-200, 301-400, 401-500) are passed over, a
// code without a unit identifier counts as a failed load, any other code asks
// the host to load its unit. A failure moves to the next code at once; a
// success moves the index back by two so the next load tries the earlier
// codes again. Once the index runs past the order, nothing more is loaded.
//
// Showing (what a screen does):
//   auto* ads = VideoAdsManager::sharedManager();
//   if (ads->isVideoAdsAvailable()) {
//       ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
//       ads->showVideoAds(this);        // this: a VideoAdsDelegate
//   } else { ... open the wait panel ... }
#include <string>
#include <vector>

#include "engine/Signal.h"

class VideoAdsDelegate;

class VideoAdsManager {
public:
    enum VideoAdsType {
        RewardedVideo = 1,   // 201-300 and every code outside the ranges below
        SourceRange101 = 3,  // 101-200, skipped
        SourceRange301 = 4,  // 301-400, skipped
        SourceRange401 = 5,  // 401-500, skipped
    };

    // Created on first use: creation initialises the host's ads network and
    // starts the first load.
    static VideoAdsManager* sharedManager();
    // The manager when one exists, else nullptr (never creates one).
    static VideoAdsManager* existingManager();
    // Forgets the manager (a new process would start without one).
    static void destroyInstance();
    bool init();

    static VideoAdsType typeForCode(int code);
    void setRunningAdType();
    void setRunningAdsType(VideoAdsType type) { runningType_ = type; }
    VideoAdsType getRunningAdsType() const { return runningType_; }

    // The search step: starts one host load, or runs out of codes.
    void loadAds();
    // The unit identifier of the code at the search index; "0" for none.
    std::string getAdsUnitId() const;
    const std::string& getCurrentAdsUnitId() const { return currentUnitId_; }
    unsigned getSearchIndex() const { return searchIndex_; }
    bool isSearchExhausted() const;

    void adLoadFailed();
    void adLoadComplete();
    // Starts the search again near the end of an exhausted order.
    void restartAdLoad();

    // True when the running type is a rewarded video and the host has one loaded.
    bool isVideoAdsAvailable();
    // Shows the loaded video for this delegate; without one does nothing (the
    // delegate is not kept). A later show replaces a delegate still waiting.
    void showVideoAds(VideoAdsDelegate* delegate);
    // The viewer closed the video: the waiting delegate gets its reward once,
    // then the next load starts.
    void loadRewardAdsComplete();

    VideoAdsDelegate* getWaitingDelegate() const { return waitingDelegate_; }
    // The delegate no longer wants its reward (its screen closed). Another
    // delegate that waits is left alone.
    void withdrawDelegate(VideoAdsDelegate* delegate);

private:
    VideoAdsManager() = default;
    ~VideoAdsManager();

    VideoAdsType runningType_ = RewardedVideo;
    VideoAdsDelegate* waitingDelegate_ = nullptr;  // not owned
    unsigned searchIndex_ = 0;
    std::string currentUnitId_;
    // Its listeners on the controller's events, cut off when it goes.
    engine::SignalKey loadedKey_ = 0, failedKey_ = 0, closedKey_ = 0;
};
