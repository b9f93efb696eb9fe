#pragma once
// What every part of the battle shares: the node they draw on and schedule
// on (the battle node), the screen context, and the frame resolved once for
// the battle (the window and safe area, with the director's size where the
// context has none).
#include "engine/Node.h"
#include "ui/ScreenContext.h"

struct BattleView {
    engine::Node* host = nullptr;
    ui::ScreenContext ctx;
    float W = 0, H = 0;
    float safeTop = 0, safeHeight = 0;

    float px(float design) const { return ctx.px(design); }
    float scale() const { return ctx.frame.scale; }
};
