#include "battle/Boost.h"

#include <climits>

#include "data/AssetPaths.h"

const BoostKind Boost::kAutoTapper{SettingsKeys::AutoTapper, "autoTapperSchudule", -1};
const BoostKind Boost::kMagnet{SettingsKeys::Magnet, "magnetSchudule", -1};
const BoostKind Boost::kDoubleCoins{SettingsKeys::CoinsDoubleFor5Min, "doubleCoinsFor5MinSchudule", 0};

int Boost::remaining(int start, int duration, int now) {
    if (start <= 0) return -1;  // never started
    const long long left = (long long)duration + start - now;
    if (left < INT_MIN / 2) return -1;
    if (left > INT_MAX / 2) return INT_MAX / 2;
    return int(left);
}
