#include "panels/AdsAnimation.h"

AdsAnimation* AdsAnimation::sharedManager() {
    // Kept for the whole run, whichever node it is shown on.
    static AdsAnimation* instance = [] {
        auto* layer = new AdsAnimation();
        layer->init();
        return layer;
    }();
    return instance;
}

bool AdsAnimation::init() { return Node::init(); }
