#pragma once
// What the tutorial draws on the battle HUD: the active goal's message at
// the top of the screen and an animated hand pointing where to act (on the
// opponent for goal 1, on the market's hero tab for goal 2).
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "ui/ScreenContext.h"

class SpineObject;

class GoalTutorial : public engine::Node {
public:
    static constexpr float kClosingSeconds = 5.0f;
    // The hand's size where it points at the market's tabs.
    static constexpr float kHandAtTabsScale = 0.45f;

    static GoalTutorial* create(const ui::ScreenContext& ctx);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx);
    const char* getKind() const override { return "GoalTutorial"; }

    void loadAnimation();
    // Shows the active goal of the chain (-1: none, nothing changes): its
    // message, and the hand where the goal asks the player to act. Returns the
    // goal the hand points at (0: none). The chain itself is Goal's.
    int goalFullStep(int currentGoal);
    void setAnimation();
    void arrowAnimation(const engine::Vec2& position);
    void removeAnimation();
    // The chain is done: the closing message for five seconds of being
    // shown, then away.
    void selfRemoveAnimation();
    // Shows or hides the message (a panel raised over it hides it); the
    // closing message's five seconds start when it is first shown.
    void setMessageShown(bool shown);
    // Shows the hand with its tip at a world point, or hides it.
    void showHandAt(const engine::Vec2& position);
    void hideHand();
    // Shows or hides the hand where it stands.
    void setHandShown(bool shown);
    // Where the pointer stands for a goal; off screen for an id outside the chain.
    static engine::Vec2 getGoalPosition(const ui::Frame& frame, int goalId);
    // The message of a goal ("" for an id outside the chain).
    static const char* messageOf(int goalId);

    engine::Label* getMessage() const { return message; }
    SpineObject* getPointer() const { return pointer; }

private:
    void startClosingTime();

    ui::ScreenContext ctx;

    bool closing = false, closingTimeStarted = false;
    engine::Label* message = nullptr;
    SpineObject* pointer = nullptr;
    int activeGoal = -1;  // whose message shows
    int pointedGoal = 0;  // where the hand points (0: nowhere)
};
