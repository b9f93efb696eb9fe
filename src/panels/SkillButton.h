#pragma once
// A skill's button on the market's battle bar. A tap fires the skill when it
// is idle and the mana covers its cost; the skill then runs for its total
// time with its effect on tap damage, DPS or coins, and cools down from the
// moment of firing. Both times are wall-clock stamps in the skill's my_skill
// row, so a running skill or a cooldown goes on across kills, relaunches and
// time in the background; the button only shows what the stamps say.
//
//   idle      both stamps 0              idle image, no labels, no tick
//   running   time left >= 0             selected image, time label
//   cooling   time over, cooldown >= 0   selected image, cooldown label
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "ui/ScreenContext.h"

class SkillData;
class SpineObject;

class SkillButton : public engine::Node {
public:
    enum class State { Idle, Running, Cooling };

    // index: the skill's position in the game data's skill list; nothing when
    // there is no such skill or the catalogue no longer has it.
    static SkillButton* create(const ui::ScreenContext& ctx, int index);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx, int index);
    // A tap skill that runs shows its animation at the hero's strike.
    void showTapSkillAnimation();
    const char* getKind() const override { return "SkillButton"; }

    // Running time and cooldown of one firing, after the duration (317) and
    // cooldown (316) artifacts. The artifact panels call both on every live
    // button after a purchase (refreshAllTimes does it for them).
    void setSkillTotalTime();
    void setCoolDownTimeValue();
    void loadImage();
    void skillCallBack(engine::Ref* sender);
    void setSkillButtonStatus();
    void updateSkillButtonStatus(float dt);
    void setCoolDownTime();
    void startSkillEffect();
    void endSkillEffect();
    // Cuts the cooldown by that many seconds (skill 4011).
    void reloadSkill(int seconds);
    void loadSkillAnimation();
    void removeSkillAnimation();
    void removeFromParentAndCleanup(bool cleanup) override;

    // What the artifact panels call after an artifact is bought or upgraded:
    // the wallet's damage again and every live button's times.
    static void refreshAllTimes();
    // Every live button shows the state its saved stamps give (after a change
    // that could not be saved).
    static void showSavedStates();

    // The running time and cooldown a skill has by its catalogue row and the
    // artifacts, with or without a button.
    static int totalTimeOf(const SkillData* skill);
    static int cooldownOf(const SkillData* skill);
    // Seconds left of the running time and of the cooldown by the stored
    // stamps now (negative once over). A stamp ahead of the clock (the clock
    // was set back) counts as a firing now, never as a longer run.
    static int remainingTimeOf(const SkillData* skill);
    static int remainingCooldownOf(const SkillData* skill);
    static State stateOf(const SkillData* skill);
    static const char* stateName(State state);
    // Ends in the rows, and in the wallet's damage, every skill whose running
    // time ran out while no button counted it (the game was closed), as its
    // button would on its first look. What the start reads before the bar is
    // built (the time away) then sees only skills that really run.
    static void endSkillsThatRanOut();

    // --- what the button shows, for the battle, tools and tests
    int getIndex() const { return index; }
    SkillData* getSkill() const { return skill; }
    int getSkillId() const;
    bool isAnimationOn() const { return animationOn; }
    bool isTicking() const { return ticking; }
    int getTotalTime() const { return totalTime; }
    int getCoolDown() const { return coolDown; }
    int getRemainingTime() const { return remainingTime; }
    int getRemainingCoolDown() const { return remainingCoolDown; }
    engine::MenuItemSprite* getButton() const { return button; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::Label* getCoolDownLabel() const { return coolDownLabel; }
    SpineObject* getSkillAnimation() const { return skillAnimation; }

protected:
    SkillButton() = default;
    ~SkillButton() override;

private:
    void showImage(bool selected);
    void setTimeLabel(const std::string& text);
    // Firing: mana and the skill's stamps (and a cooldown cut) as one change.
    bool fire();

    int index = -1;
    bool animationOn = false;
    ui::ScreenContext ctx;
    SkillData* skill = nullptr;
    int totalTime = 0;
    int coolDown = 0;
    engine::MenuItemSprite* button = nullptr;
    engine::Color3B rememberedColor;
    engine::Label* timeLabel = nullptr;
    engine::Label* coolDownLabel = nullptr;
    int remainingTime = -1;
    int remainingCoolDown = -1;
    bool ticking = false;
    // On the battle node, not a child of the button: held so that its
    // completion never reaches a button that is gone.
    SpineObject* skillAnimation = nullptr;
    // startSkillEffect ran and endSkillEffect has not: a button leaving the
    // bar withdraws an effect whose stamps were cleared under it (a reset).
    bool effectOn = false;
    bool heroHidden = false;
};
