#pragma once
// The timed boosts of the battle: auto tapper, magnet and double coins, each
// one Boost (its time rules) with the icons the battle shows it by. The auto
// tapper's taps are the fight flow's, told through onAutoTap.
#include <functional>
#include <string>

#include "battle/BattleView.h"
#include "battle/Boost.h"

class SpineObject;

class BattleBoosts {
public:
    explicit BattleBoosts(const BattleView& view) : view_(view) {}

    // One tap of the auto tapper, each second it runs.
    std::function<void()> onAutoTap;

    // Each reads its start from the settings and shows its icon while it runs.
    void loadAutoTapper();
    void loadMagnet();
    void loadDoubleCoinsFor5Min();
    // Each starts its boost now (auto tapper and magnet only when not shown).
    void setAutoTapper();
    void setMagnet();
    void setDoubleCoinsFor5Min();
    void setMarchcentDealsPosition();
    void reset();

    const Boost& autoTapper() const { return autoTapper_; }
    const Boost& magnet() const { return magnet_; }
    const Boost& doubleCoins() const { return doubleCoins_; }

private:
    void autoTapperSchudule(float dt);
    void magnetSchudule(float dt);
    void doubleCoinsFor5MinSchudule(float dt);
    void removeAutoTapperIcon();
    void removeMagnetIcon();
    void removeDoubleCoinsBadge();
    // The countdown label of a shown boost, set to its time when that changed.
    void showBoostTime(Boost& boost);
    void placeBoostLabel(Boost& boost);
    // The boost's icon with its countdown on the battle node, unless it is
    // there already; true when it was made now.
    bool showIcon(Boost& boost, const std::string& image, const char* name);
    // The icon and its countdown gone; true when there was one.
    bool removeIcon(Boost& boost);
    int remainingBoostTime(const char* key, int duration) const;

    const BattleView& view_;
    // Remaining seconds; -1: not running.
    Boost autoTapper_{Boost::kAutoTapper};
    SpineObject* autoTapperAnimation_ = nullptr;
    Boost magnet_{Boost::kMagnet};
    Boost doubleCoins_{Boost::kDoubleCoins};
    int boostIconCount_ = 0;
};
