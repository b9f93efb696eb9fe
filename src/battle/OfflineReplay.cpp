#include "battle/OfflineReplay.h"

#include <algorithm>
#include <string>

#include "numbers/ClickerCalculation.h"

namespace {
using CC = ClickerCalculation;

BigNumber number(int64_t n) { return CC::getNewVector(std::to_string(n)); }
BigNumber zero() { return CC::getNewVector("0"); }
}  // namespace

int64_t OfflineReplay::countedSeconds(int64_t elapsed) { return std::clamp<int64_t>(elapsed, 0, kMaxSeconds); }

BigNumber OfflineReplay::secondsToKill(const BigNumber& hp, const BigNumber& dps) {
    // The DPS must not be zero here; total() returns before this call when it is below one.
    const BigNumber seconds = CC::division(hp, dps);
    return CC::isSmaller(seconds, number(1)) ? number(1) : seconds;
}

BigNumber OfflineReplay::total(const Input& in) {
    const int64_t elapsed = countedSeconds(in.elapsedSeconds);
    // Amounts are whole numbers: below one is no DPS at all.
    if (elapsed <= 0 || CC::isSmaller(in.dps, number(1))) return zero();
    // With one opponent or fewer, n - 1 is zero and a round is the boss alone.
    const int n = std::max(1, in.opponentCount);

    BigNumber remaining = number(elapsed);
    BigNumber earned = zero();
    // One round of the zone: the regular opponents, then the boss.
    const BigNumber round = CC::addition(CC::multiplication(secondsToKill(in.opponentHp, in.dps), number(n - 1)),
                                         secondsToKill(in.bossHp, in.dps));
    // At 10 DPS and 30 seconds, a boss of 200 falls since 300 covers it. Otherwise no round counts
    // and all the time goes to the slower rate.
    const bool bossBeaten = !CC::isSmaller(CC::multiplication(in.dps, number(std::max(0, in.bossSeconds))), in.bossHp);
    if (bossBeaten && !CC::isSmaller(remaining, round)) {
        // All the rounds that fit at once: the same as counting them one by one.
        const BigNumber rounds = CC::division(remaining, round);
        remaining = CC::subtraction(remaining, CC::multiplication(rounds, round));
        earned = CC::multiplication(CC::multiplication(rounds, number(n)), in.coinsPerKill);
    }
    // The threshold tests the whole time away, not the remainder, so 5 seconds left after long
    // rounds still pay. Multiplying first keeps small rewards: 5 coins over 20 seconds give 100 /
    // 10 = 10, while 5 / 10 would already be lost.
    if (elapsed >= kMinSecondsForRest)
        earned = CC::addition(earned, CC::division(CC::multiplication(in.coinsPerKill, remaining), int64_t(10)));
    return CC::isNumberZero(earned) ? zero() : earned;
}
