/*
 * Builds a row of buttons from the active skill list and passes the hero's attack signal on to
 * them. The bar last initialised is reachable through a static pointer, by which a destroyed skill
 * button finds the list and blanks its own entry.
 */
#include "panels/SkillBar.h"

#include <algorithm>

#include "data/SkillData.h"
#include "panels/SkillButton.h"

using namespace engine;

namespace {
SkillBar* s_current = nullptr;      // not retained: the market holds the bar
constexpr float kButtonStep = 130;  // design units from one button to the next
constexpr float kBarWidth = 650, kButtonWidth = 128, kBarHeight = 260;
}  // namespace

SkillBar* SkillBar::create(const ui::ScreenContext& ctx) {
    auto* bar = new SkillBar();
    if (bar->init(ctx)) {
        bar->autorelease();
        return bar;
    }
    bar->release();
    return nullptr;
}

SkillBar* SkillBar::current() { return s_current; }

SkillBar::~SkillBar() {
    // An old bar may die after its successor was built; the check keeps the successor's pointer.
    if (s_current == this) s_current = nullptr;
}

bool SkillBar::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    setName("battleBar");
    // The old bar's buttons go with it; this one answers from now on.
    s_current = this;
    const std::vector<int> active = SkillData::getActiveSkillList();
    for (size_t i = 0; i < active.size(); ++i) {
        SkillButton* button = SkillButton::create(ctx, active[i]);
        if (!button) continue;
        // The place follows the list index, so a skill whose button could not be made leaves a
        // gap: the third still stands at 260 design units.
        button->setPosition(ctx.px(kButtonStep * float(i)), 0);
        addChild(button);
        buttons_.push_back(button);
    }
    // The first button's centre is the bar's origin, hence the half button: in a window 750 wide
    // at scale 1, x is 375 - 325 + 64 = 114.
    setPosition(ctx.frame.window.width / 2 - ctx.px(kBarWidth) / 2 + ctx.px(kButtonWidth) / 2,
                ctx.frame.safeArea.origin.y + ctx.px(kBarHeight));
    if (ctx.nav)
        ctx.nav->heroAttacked.connect(this, [this] {
            for (SkillButton* button : buttons_)
                if (button) button->showTapSkillAnimation();
        });
    return true;
}

SkillButton* SkillBar::buttonFor(int skillIndex) const {
    for (SkillButton* button : buttons_)
        if (button && button->getIndex() == skillIndex) return button;
    return nullptr;
}

void SkillBar::askRebuild() const {
    if (ctx.nav) ctx.nav->skillBarChanged.emit();
}

void SkillBar::removeButtons() {
    // Walks a copy, since a button destroyed by its removal can write to the member list through
    // forget.
    const std::vector<SkillButton*> shown = buttons_;
    for (SkillButton* button : shown)
        if (button) button->removeFromParentAndCleanup(true);
    buttons_.clear();
}

void SkillBar::forget(const SkillButton* button) {
    // The pointer is only compared, as the call comes from the button's destructor.
    std::replace(buttons_.begin(), buttons_.end(), const_cast<SkillButton*>(button),
                 static_cast<SkillButton*>(nullptr));
}
