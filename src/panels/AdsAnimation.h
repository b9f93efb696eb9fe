#pragma once
// The layer of rewarded-video offers over the battle (double coins, a coin
// offer). For now an empty transparent layer: the battle places it, and the
// offers attach here.
#include "engine/Node.h"

class AdsAnimation : public engine::Node {
public:
    // The process-wide layer, created on first use.
    static AdsAnimation* sharedManager();
    bool init() override;

protected:
    AdsAnimation() = default;
};
