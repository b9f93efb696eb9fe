#pragma once
// The rewarded-video offers over the battle: a double-coins button at the
// right edge (coins x 2 for five minutes) and a wandering coin that offers a
// fixed 6000 coins. The first check comes 120 s after the fight starts; when
// no video is ready, another 120 s later. A watched offer removes both and
// checks again after 300 s (double coins) or 5 s (coins); each offer shows
// only once its own time since its last reward has passed.
//
// A transparent layer without backdrop: touches that miss the offers reach
// the battle below.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Node.h"
#include "numbers/BigNumber.h"
#include "panels/AlertViewDelegate.h"
#include "panels/StorePanel.h"
#include "platform/VideoAdsDelegate.h"
#include "ui/ScreenContext.h"

class AdsAnimation : public StorePanel, public VideoAdsDelegate, public AlertViewDelegate {
public:
    static constexpr float kFirstCheckSeconds = 120, kRecheckSeconds = 120;
    static constexpr float kAfterDoubleCoinsSeconds = 300, kAfterCoinsSeconds = 5;
    // An offer shows only this long after its last reward.
    static constexpr int kDoubleCoinsGateSeconds = 300, kCoinsGateSeconds = 5;
    static constexpr float kWanderSeconds = 10;
    enum PendingOffer { kNone = -1, kDoubleCoins = 1, kCoins = 2 };

    // The process-wide layer, created on first use with the context of the
    // game that first asks (the battle adds it when the fight starts).
    static AdsAnimation* sharedManager(const ui::ScreenContext& ctx);
    // The layer when one exists, else null (never creates one).
    static AdsAnimation* sharedManager();
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    static AdsAnimation* existingLayer();
    // Drops the layer (a new game in the same process, tests).
    static void destroyInstance();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);
    const char* getKind() const override { return "AdsAnimation"; }

    void loadAds(float dt);
    void loadAdsAnimation();
    void loadCoinsDoubleFor5Min();
    void loadCoinsNode();
    void loadCoinsNodeAnimation();
    // The highest centre the wandering coin goes to.
    float coinCeiling() const;
    void coinsDoubleFor5MinCallback(engine::Ref* sender);
    void coinsCallback(engine::Ref* sender);
    void setCoinsValue();
    const BigNumber& getCoinsValue() const { return coinsValue; }
    void coinsCallbackFinal();
    void provideContentForViewAdd(const std::string& reward) override;
    void giveCoinsDoubleFor5MinReward();
    void giveCoinsReward();
    void removeAdsAnimation();
    void alertViewCallBack(int tag, int buttonIndex) override;

    // True while an offer's node is on the layer.
    bool isDoubleCoinsOfferShown() const;
    bool isCoinOfferShown() const;
    engine::Node* getDoubleCoinsNode() const { return doubleCoinsNode; }
    engine::Node* getCoinNode() const { return coinNode; }
    int getPendingOffer() const { return pendingOffer; }

    // True when the reward stored under `key` is at least `gateSeconds` old
    // (or was never given). A reward time ahead of the clock (set back) counts
    // from now, so it blocks the offer for the gate's length and no longer.
    static bool gateOpen(const char* key, int gateSeconds);

protected:
    AdsAnimation() = default;
    ~AdsAnimation() override;
    void scheduleCheck(float seconds);
    // The lower edge of the standing goal's message, which the offers keep
    // below (it tells a new player what to do); far above the window without one.
    float goalMessageBottom() const;

    int pendingOffer = kNone;
    BigNumber coinsValue;
    engine::Node* doubleCoinsNode = nullptr;
    engine::Node* coinNode = nullptr;
};
