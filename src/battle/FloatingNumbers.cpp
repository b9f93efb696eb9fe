/*
 * Floats a text from just above the middle of the battle up towards the coin plate, on a pooled
 * label for damage and a one-off label for the prestige reward. A pooled label's visibility is its
 * state: visible means in flight, hidden means free for the next hit. Both kinds are children of
 * the view's host, and the pool keeps plain pointers to its own.
 */
#include "battle/FloatingNumbers.h"

#include <algorithm>

#include "engine/Actions.h"
#include "ui/Widgets.h"

namespace {
// Above the stage and the hit-point bar's container, under the characters.
constexpr int kNumberZ = 5;
}  // namespace

void FloatingNumbers::showDamage(const std::string& text) {
    const engine::Color3B color = red_ ? engine::Color3B::RED : engine::Color3B::WHITE;
    red_ = !red_;
    engine::Label* label = nullptr;
    for (engine::Label* idle : labels_) {
        if (!idle->isVisible()) {
            label = idle;
            break;
        }
    }
    // With flights of 0.8 s, hits at 0, 0.3, 0.6 and 0.9 s need three labels: the first is hidden
    // again by the fourth hit.
    if (!label) {
        label = ui::createLabel(text, view_.px(60));
        label->setDimensions(view_.W, view_.px(100));
        label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        view_.host->addChild(label, kNumberZ);
        labels_.push_back(label);
    } else if (label->getString() != text) {
        label->setString(text);
    }
    label->setColor(color);
    // A reused label still stands where its last flight ended.
    label->setPosition(view_.W / 2, view_.H / 2 + view_.px(80));
    label->setVisible(true);
    label->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.8f, floatingNumberEnd()), engine::Hide::create(), nullptr));
}

// This label stays out of labels_, so removing itself leaves no dangling pointer there.
void FloatingNumbers::showPrestigeReward(const std::string& text) {
    auto* label = ui::createLabel(text, view_.px(60));
    label->setDimensions(view_.W, view_.px(100));
    label->setColor(engine::Color3B::RED);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setPosition(view_.W / 2, view_.H / 2 + view_.px(80));
    view_.host->addChild(label, kNumberZ);
    label->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, floatingNumberEnd()),
                                              engine::RemoveSelf::create(), nullptr));
}

// Where a floating number ends its rise: its box (100 design units high) just
// below the coin plate, so the number never passes over the coin count.
engine::Vec2 FloatingNumbers::floatingNumberEnd() const {
    const float fallback = view_.safeTop - view_.px(204);
    const float plateBottom = ceiling ? ceiling(fallback) : fallback;
    // The 50 is half the box's height and the 4 a gap; the max keeps a low plate from sending the
    // number downwards.
    return engine::Vec2(view_.W / 2, std::max(view_.H / 2 + view_.px(80), plateBottom - view_.px(4) - view_.px(50)));
}
