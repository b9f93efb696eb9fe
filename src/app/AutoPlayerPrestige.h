#pragma once
// What the autoplay bot does with the prestige loop, beside its fighting and
// hero buying: it collects achievement rewards, spends bucks on artifact
// slots (when every slot is filled) and, where the run is stuck, on the
// merchant's deals, spends
// prestige points on new artifacts and on levels of the artifacts it owns,
// and resets for prestige points when the run has hit a wall.
//
// The reset rule: a run is worth ending once a reset pays points (zone 51
// on) and no new zone has come for `kWallSeconds` (the run has hit its wall).
// The first reset comes at the first wall. A later one waits until the points
// it pays are worth the time a new run takes: at least `kWorthwhileGain`
// times the lifetime points (the damage multiplier), so that the next run
// climbs well past this wall instead of a few zones past the last; a run that
// is only a little further than the one before keeps climbing, slowly, and
// its points grow by 1.3 every five zones. A run stuck for `kGiveUpSeconds`
// ends for whatever it pays.
//
// It acts through the same rules the prestige, artifact and achievement
// panels' buttons call, and only while the market is down.
#include <vector>

class AutoPlayerPrestige {
public:
    // No new zone for this long ends a run (once a reset pays).
    static constexpr double kWallSeconds = 8 * 60;
    // No new zone for this long: the run is stuck and bucks go to deals.
    static constexpr double kStuckSeconds = 2 * 60;
    // Seconds between two looks at what the loop offers.
    static constexpr double kLookEvery = 5;
    // A later reset pays when its points are this many times the lifetime points.
    static constexpr double kWorthwhileGain = 10;
    static constexpr double kGiveUpSeconds = 45 * 60;

    // One reset: when, from which zone, and the prestige points (log10, -1
    // for none) it paid, those left unspent once the artifacts had theirs,
    // the price of the next thing they could buy (-1: nothing left to buy)
    // and the lifetime points after it.
    struct Reset {
        double time = 0;
        int zone = 0;
        double gained = -1, unspent = -1, nextPrice = -1, lifetime = -1;
    };

    // `zone` is the battle's zone now, `resetsAllowed` false for `sim --no-prestige`.
    void step(double now, int zone, bool resetsAllowed);
    // `sim --no-artifacts`: points and slots are left alone.
    void setArtifactsAllowed(bool allowed) { artifactsAllowed = allowed; }
    bool areArtifactsAllowed() const { return artifactsAllowed; }
    const std::vector<Reset>& resetLog() const { return log; }
    // log10 of the price in prestige points of the next artifact or artifact
    // level there is room for, -1 when every slot is full and every owned
    // artifact at its top level (or artifacts are off).
    double nextPointPrice() const;

    int resets() const { return resetCount; }
    int artifactsBought() const { return artifacts; }
    int artifactLevels() const { return levels; }
    int dealsBought() const { return deals; }
    int rewardsCollected() const { return rewards; }

    // Every slot holds an artifact: bucks are kept for the next slot (skill
    // upgrades and deals wait).
    static bool savingForSlot();

private:
    void collectRewards();
    void buySlot();
    void spendBucks();
    void spendPoints();
    bool wantsReset(double now, int zone) const;
    bool artifactsAllowed = true;
    std::vector<Reset> log;

    double nextLook = 0;
    int lastZone = 0;
    double lastZoneAt = 0;
    int resetCount = 0;
    int artifacts = 0;
    int levels = 0;
    int deals = 0;
    int rewards = 0;
};
