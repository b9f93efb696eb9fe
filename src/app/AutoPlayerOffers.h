#pragma once
// The autoplay bot's side of the rewards, as a cautious player takes them:
// the offline earnings at a start (doubled when a video is there within a few
// seconds), the video offers over the battle, the store's free bucks now and
// then and coins for bucks only above a reserve, and the alerts of these flows.
// `AutoPlayer::step` asks it first each frame.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class AutoPlayerOffers {
public:
    // What the rest of the bot tells this side each frame.
    struct Player {
        // Whether the bot fights with the market down (the store visits and
        // the offers over the battle wait for it); asked only when needed.
        std::function<bool()> fightingIdle;
        // A player who refuses the battle's video offers (`sim --decline-offers`).
        bool declineOffers = false;
        // Artifacts are bought: the next slot's price stays in the bucks' reserve.
        bool artifactsAllowed = true;
    };
    // Acts for the frame about to run (`now`: the simulated second); true when
    // that took the frame. `touchId` is the bot's running touch id.
    bool step(double now, const Player& player, int& touchId);

    // The visible node of that name at or below `root`, as a player finds a button.
    static engine::Node* findNamed(engine::Node* root, const std::string& name);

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
