#pragma once
// What the autoplay bot does with the prestige loop, beside its fighting and
// hero buying: it collects achievement rewards, spends bucks on artifact
// slots (when every slot is filled) and, where the run is stuck, on the
// merchant's deals, spends
// prestige points on new artifacts and on levels of the artifacts it owns,
// and resets for prestige points when the run has hit a wall.
//
// The reset rule: a run is worth ending once a reset pays points (zone 51
// on), the run has gone past the highest zone of the run before it (so every
// run reaches further), and no new zone has come for `kWallSeconds` while
// the zone before took much less: progress per hour has fallen to a small
// part of its best.
//
// It acts through the same rules the prestige, artifact and achievement
// panels' buttons call, and only while the market is down.
class AutoPlayerPrestige {
public:
    // No new zone for this long ends a run (once a reset pays).
    static constexpr double kWallSeconds = 8 * 60;
    // No new zone for this long: the run is stuck and bucks go to deals.
    static constexpr double kStuckSeconds = 2 * 60;
    // Seconds between two looks at what the loop offers.
    static constexpr double kLookEvery = 5;

    // `zone` is the battle's zone now, `resetsAllowed` false for `sim --no-prestige`.
    void step(double now, int zone, bool resetsAllowed);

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

    double nextLook = 0;
    int lastZone = 0;
    double lastZoneAt = 0;
    int runBest = 0;       // highest zone of this run
    int previousBest = 0;  // of the run before
    int resetCount = 0;
    int artifacts = 0;
    int levels = 0;
    int deals = 0;
    int rewards = 0;
};
