#pragma once
// The host's rewarded-video calls, and the receiver of its rewarded-video
// events (already on the main thread when they get here), which it announces
// to whoever runs the videos (VideoAdsManager listens from its creation on).
#include <string>

#include "engine/Signal.h"

class AdMobController {
public:
    static AdMobController* sharedManager();

    void initAdmob();
    void loadAds(const std::string& unitId);
    bool isAdsAvailable();
    // Shows only what the host says it can show.
    void showRewardAds();

    void onRewardedVideoLoaded(bool loaded);
    void onRewardedVideoFailedToLoad();
    void onRewardedVideoClosed(bool closed);
    // The network's own reward report, the start and the expiry change
    // nothing: the reward is granted on closing, whatever the network says.
    void onRewardedVideoFinished(double amount, const std::string& type);
    void onRewardedVideoShown() {}
    void onRewardedVideoExpired() {}

    // A video loaded; a load failed; the viewer closed the video (a frame
    // after the host said so, once whatever closed it is done).
    engine::Signal<> videoLoaded;
    engine::Signal<> videoFailedToLoad;
    engine::Signal<> videoClosed;

private:
    AdMobController() = default;
};
