#pragma once
// The autoplay bot's side of the rewards, as a cautious player takes them:
// the offline earnings at a start (doubled when a video is there within a few
// seconds), the video offers over the battle, the store's free bucks now and
// then and coins for bucks only above a reserve, and the alerts of these flows.
// `AutoPlayer::step` asks it first each frame.
#include <functional>
#include <string>

class AutoPlayerOffers {
public:
    // Acts for the frame about to run (`now`: the simulated second); true when
    // that took the frame. `fightingIdle` tells whether the bot fights with
    // the market down (the store visits and the offers over the battle wait
    // for it); `touchId` is the bot's running touch id.
    bool step(double now, const std::function<bool()>& fightingIdle, int& touchId);

    // The offline earnings collected at the last start ("0" when none).
    const std::string& offlineTotal() const { return offlineCollected; }
    int videosWatched() const { return videos; }

private:
    // The store is visited this often.
    static constexpr double kStoreEvery = 15 * 60.0;

    std::string offlineCollected = "0";
    bool offlineSeen = false;
    double offlineSince = -1;
    double videoSince = -1;
    double nextPress = 0;
    double nextStoreVisit = kStoreEvery;
    enum class Store { Closed, Opening, Watching, Buying, Leaving } storeStep = Store::Closed;
    double storeSince = 0;
    bool boughtThisVisit = false;
    int videos = 0;
    bool coinTakenLast = false;
};
