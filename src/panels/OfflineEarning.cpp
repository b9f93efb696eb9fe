#include "panels/OfflineEarning.h"

#include "numbers/ClickerCalculation.h"

namespace {
// Retained while shared, so the panel outlives a frame before the HUD adds it.
OfflineEarning* s_panel = nullptr;
}  // namespace

OfflineEarning* OfflineEarning::sharedManager() {
    if (!s_panel) {
        auto* panel = new OfflineEarning();
        if (!panel->init()) {
            panel->release();
            return nullptr;
        }
        s_panel = panel;
    }
    return s_panel;
}

OfflineEarning::~OfflineEarning() {
    if (s_panel == this) s_panel = nullptr;
}

bool OfflineEarning::init() {
    if (!Node::init()) return false;
    total = ClickerCalculation::getNewVector("0");
    updateOffineEarning();
    return true;
}

BigNumber OfflineEarning::getTotalOfflineEarning() {
    BigNumber earned = ClickerCalculation::getNewVector("0");
    // However the total came out, the play-time clock restarts from now, so
    // the next start counts only the time after this one.
    earningCounted().emit();
    return earned;
}

void OfflineEarning::updateOffineEarning() { total = getTotalOfflineEarning(); }

void OfflineEarning::removeFromParentAndCleanup(bool cleanup) {
    engine::RefPtr<OfflineEarning> keep(this);
    if (s_panel == this) {
        s_panel = nullptr;
        release();
    }
    Node::removeFromParentAndCleanup(cleanup);
    if (startGameFlag) gameStartRequested().emit();
}

engine::Signal<>& OfflineEarning::earningCounted() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& OfflineEarning::gameStartRequested() {
    static engine::Signal<> signal;
    return signal;
}
