#pragma once
// The battle bar of the market: one button for each skill the player put on
// it, built again whenever that choice changes. It owns the list of its
// buttons; the skill buttons' own bookkeeping (the dump, the times after a
// return, the reset's cut) walks the bar that is up.
#include <vector>

#include "engine/Node.h"
#include "ui/ScreenContext.h"

class SkillButton;

class SkillBar : public engine::Node {
public:
    // A bar of the skills on the battle bar now, placed above the mana bar.
    static SkillBar* create(const ui::ScreenContext& ctx);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx);

    // The bar last built while it lives, else null.
    static SkillBar* current();
    // Its buttons, left to right; a button that went on its own is null here
    // (the list keeps its length, as a rebuild may be walking it).
    const std::vector<SkillButton*>& buttons() const { return buttons_; }
    // The button of a skill (its index in the skill list), or null.
    SkillButton* buttonFor(int skillIndex) const;
    // Asks the bar's owner to build it again (the skills on it changed).
    void askRebuild() const;
    // Takes every button off (each ends what it must: a reset's cut effect).
    void removeButtons();
    // A button that goes forgets itself here.
    void forget(const SkillButton* button);

protected:
    SkillBar() = default;
    ~SkillBar() override;

private:
    ui::ScreenContext ctx;
    std::vector<SkillButton*> buttons_;
};
