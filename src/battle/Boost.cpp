/*
 * Defines the three boost kinds and works out a boost's remaining seconds from its start time.
 */
#include "battle/Boost.h"

#include <climits>

#include "data/AssetPaths.h"
#include "data/StoredValues.h"

const BoostKind Boost::kAutoTapper{SettingsKeys::AutoTapper, "autoTapperSchudule", -1};
const BoostKind Boost::kMagnet{SettingsKeys::Magnet, "magnetSchudule", -1};
const BoostKind Boost::kDoubleCoins{SettingsKeys::CoinsDoubleFor5Min, "doubleCoinsFor5MinSchudule", 0};

int Boost::remaining(int64_t start, int duration, int64_t now) {
    const int64_t from = stored::stamp(start, now);
    if (from == 0) return -1;  // never started
    // In 64 bits: from 1000, duration 300 and now 1100 leave 300 + 1000 - 1100 = 200.
    const int64_t left = int64_t(duration) + from - now;
    if (left < INT_MIN / 2) return -1;
    if (left > INT_MAX / 2) return INT_MAX / 2;
    return int(left);
}
