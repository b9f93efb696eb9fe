/*
 * Defines the four wallet callbacks, which start empty until screens assign them.
 */
#include "data/WalletHooks.h"

namespace walletHooks {
std::function<void()> updateScoreBar;
std::function<void()> pulseCoinPlate;
std::function<void()> setIdleAnimationIndex;
std::function<void(int)> loadStorePanel;
}  // namespace walletHooks
