#pragma once
// Keeps a rewarded video loaded and hands its reward to the screen that asked
// for it. Main thread only.

class VideoAdsManager {
public:
    // Created on first use: creation initialises the host's ads network.
    static VideoAdsManager* sharedManager();
    bool init();

    void adLoadComplete();
    void adLoadFailed();
    void loadRewardAdsComplete();

private:
    VideoAdsManager() = default;
};
