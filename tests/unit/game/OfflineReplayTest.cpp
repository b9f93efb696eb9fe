// The replay of the time away on its own: the edges of the arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/OfflineReplay.h"
#include "numbers/ClickerCalculation.h"

// Zone 1: opponents of 5 hit points paying 5 coins, a boss of 50 against 30 seconds.
TEST(OfflineReplay, EdgeCasesOfTheArithmetic) {
    using CCalc = ClickerCalculation;
    OfflineReplay::Input in;
    in.coinsPerKill = CCalc::getNewVector("5");
    in.opponentHp = CCalc::getNewVector("5");
    in.bossHp = CCalc::getNewVector("50");
    in.bossSeconds = 30;
    in.opponentCount = 10;
    struct Case {
        const char* dps;
        int64_t elapsed;
        const char* total;
    } cases[] = {
        {"5", 19, "50"},               // exactly one round, below 20 s: no rest
        {"5", 38, "100"},              // two rounds use the time up exactly
        {"5", 39, "100"},              // a second left: half a coin, rounded down
        {"1", 19, "0"},                // below 20 s and no round
        {"1", 20, "10"},               // from 20 s on the rest pays
        {"1", 3600, "1800"},           // 30 s x 1 cannot beat the boss: no round at all
        {"0", 3600, "0"},              // no DPS, nothing
        {"2", 648001, "753466"},       // rounds of 9 x 2 + 25 s: 15069 of them, 33 s left
        {"1e300", 648000, "3240000"},  // the strongest DPS: one tick a kill
        {"1", INT64_MIN, "0"},
        {"1", INT64_MAX, "324000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dps) + " DPS, " + std::to_string(c.elapsed) + " s");
        in.dps = CCalc::getValueForText(c.dps);
        in.elapsedSeconds = c.elapsed;
        EXPECT_EQ(CCalc::getTextForValue(OfflineReplay::total(in)), c.total);
    }
}
