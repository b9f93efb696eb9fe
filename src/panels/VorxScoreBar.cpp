#include "panels/VorxScoreBar.h"

static VorxScoreBar* s_scoreBar = nullptr;

VorxScoreBar* VorxScoreBar::sharedManager() {
    if (!s_scoreBar) {
        s_scoreBar = new VorxScoreBar();
        s_scoreBar->init();
        // The reference of new() is the instance's own: it outlives every parent.
    }
    return s_scoreBar;
}

void VorxScoreBar::destroyInstance() {
    if (!s_scoreBar) return;
    VorxScoreBar* bar = s_scoreBar;
    s_scoreBar = nullptr;
    bar->removeFromParentAndCleanup(true);
    bar->release();
}
