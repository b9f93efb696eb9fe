#pragma once
// A skill's button on the market's battle bar. For now it only knows which
// skill it stands for; firing, running time, cooldown and the skill's
// animation attach here.
#include "engine/Node.h"

class SkillData;

class SkillButton : public engine::Node {
public:
    // index: the skill's position in GameApp's skill list; nothing when there is no such skill.
    static SkillButton* create(int index);
    bool init(int index);
    int getIndex() const { return index; }
    SkillData* getSkill() const { return skill; }
    // Plays the skill's sound and effect animation; the battle asks again on taps.
    void loadSkillAnimation() {}
    // True while the effect animation is on the battle.
    bool isAnimationOn() const { return animationOn; }

protected:
    SkillButton() = default;
    int index = -1;
    SkillData* skill = nullptr;
    bool animationOn = false;
};
