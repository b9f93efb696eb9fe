#pragma once
// The wallet's calls into screens that are built above the data layer: the
// HUD score bar, the battle's coin plate and idle animation, and the store
// panel the "Can't Purchase!" alert opens. The battle and the HUD set these
// when they are built; unset hooks do nothing (tools, tests, start-up before
// the game scene exists).
#include <functional>

namespace walletHooks {

// VorxScoreBar::sharedManager()->updateScoreBar(): after every resource row save.
extern std::function<void()> updateScoreBar;
// ZoneNode::updateScoreBar() on the battle node: the coin plate pulses.
extern std::function<void()> pulseCoinPlate;
// ZoneNode::setIdleAnimationIndex() on the battle node: DPS changed.
extern std::function<void()> setIdleAnimationIndex;
// ZoneHud::loadStorePanel(panelId) on the HUD layer.
extern std::function<void(int panelId)> loadStorePanel;

inline void call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace walletHooks
