#pragma once
// The coins the heroes' DPS earned while the game was closed, replayed in
// arithmetic only: whole rounds of the current zone (every opponent once, the
// boss last) while the time lasts and the heroes can beat the boss in its
// time, then the time left over at one kill's coins per ten seconds.
//
// The replay is a handful of big-number operations whatever the time and the
// DPS, so the start of the game stays fast for any save.
#include <cstdint>

#include "numbers/BigNumber.h"

struct OfflineReplay {
    // Time away counts up to 180 hours.
    static constexpr int64_t kMaxSeconds = 648000;
    // Left-over time is paid only from this much time away on.
    static constexpr int64_t kMinSecondsForRest = 20;

    struct Input {
        int64_t elapsedSeconds = 0;  // now minus the last time played; any value
        BigNumber dps;               // the battle's DPS
        BigNumber coinsPerKill;      // the battle's reward of one kill
        int bossSeconds = 30;        // the boss fight's length
        int opponentCount = 10;      // of the zone, the boss last
        BigNumber opponentHp;        // a regular opponent of the zone
        BigNumber bossHp;            // the boss
    };

    // The seconds away that count: 0 for a clock set back, at most kMaxSeconds.
    static int64_t countedSeconds(int64_t elapsed);
    // The seconds one opponent of these hit points takes; never below one,
    // since the battle deals its DPS once a second and so kills at most one
    // opponent a tick.
    static BigNumber secondsToKill(const BigNumber& hp, const BigNumber& dps);
    // The battle fills the input from its zone, DPS, reward and boss time.
    static BigNumber total(const Input& input);
};
