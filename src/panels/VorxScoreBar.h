#pragma once
// The HUD's score-bar node. It draws nothing of its own: the amounts live on
// the battle's coin plate and the market's mana bar. Every save of a wallet
// row calls updateScoreBar(), so a score display that needs that moment
// attaches here.
#include "engine/Node.h"

class VorxScoreBar : public engine::Node {
public:
    // The single instance, created on first use and kept for the run.
    static VorxScoreBar* sharedManager();
    // Drops the instance (a new game in the same process, tests).
    static void destroyInstance();
    void loadScoreBar() {}
    void updateScoreBar() {}

protected:
    VorxScoreBar() = default;
};
