#pragma once
// The rules of the fight that need no node: the critical-hit counter, the
// damage of a tap and of a DPS tick with the battle's situational bonuses,
// the coin reward of a kill, the boss fight's length, the hero's idle level
// and where the zone goes after a kill. ZoneNode holds one Fight and shows
// what it decides.
#include "numbers/BigNumber.h"

class Fight {
public:
    static constexpr int kCriticalTaps = 10;
    static constexpr int kCriticalWindowSeconds = 5;

    // --- the critical-hit counter. A tap inside the open window steps the
    // counter (0 to 10, and 0 again after 10); a tap outside it restarts the
    // counter at 0 and opens the window for five seconds.
    // True when this tap opened the window (the caller starts its one-second timer).
    bool countTap();
    // One second of the window passed; true when the window is closed now.
    bool tickCriticalWindow();
    bool isCriticalTap() const { return tapCounter_ == kCriticalTaps; }
    int tapCounter() const { return tapCounter_; }
    int criticalWindow() const { return criticalWindow_; }
    void reset() { tapCounter_ = criticalWindow_ = 0; }

    // --- the damage of one hit, from the wallet's value
    struct Situation {
        bool critical = false;           // the tap counter stands at its critical count
        bool bossOpponent = false;       // the boss is the opponent
        bool autoTapperRunning = false;  // the auto tapper has time left
    };
    static BigNumber tapDamage(const BigNumber& walletTapDamage, const Situation& situation);
    static BigNumber dpsDamage(const BigNumber& walletDps, const Situation& situation);
    // Hit points less the damage, never below zero; true when that killed.
    static bool takeDamage(BigNumber& hitPoints, const BigNumber& damage);

    // --- what a kill pays: the zone's reward for the position (the index
    // already past the opponent) plus the skill and artifact shares, doubled
    // by the magnet and by double coins.
    struct Kill {
        int zoneId = 1;
        int opponentIndex = 0;  // already advanced past the defeated opponent
        int opponentCount = 0;
        bool bossMode = true;
        int opponentId = 0;
        bool magnetRunning = false;
        bool doubleCoinsRunning = false;
    };
    static BigNumber reward(const Kill& kill);

    // Boss fight length in whole seconds: 30 raised by the artifacts; an
    // unreadable result falls back to 30.
    static int bossTime();
    // 1 below 1000 DPS, 2 below a million, 3 below a billion, else 4.
    static int idleLevel(const BigNumber& dps);

    static bool isBossOpponent(int opponentIndex, int opponentCount) {
        return opponentCount > 0 && opponentIndex == opponentCount - 1;
    }

    // Where the zone goes once the defeated opponent's death is over (the
    // index already advanced).
    enum class Next {
        Opponent,   // the next regular opponent
        FarmAgain,  // the boss is next but the player left its fight: back to the one before
        Boss,       // the boss is next: its countdown starts
        Zone,       // the boss fell: the next zone
    };
    static Next afterKill(int opponentIndex, int opponentCount, bool bossMode);

private:
    int tapCounter_ = 0;
    int criticalWindow_ = 0;
};
