#pragma once
// The first-run goal chain: goal 1 asks for a tap kill of zone 1's first
// opponent, goal 2 for the first level-up of the tap-damage hero. While a
// goal is active the market and the hero list accept only what it asks, and
// GoalTutorial shows its message and pointing hand. Goal owns both: other
// screens hide or show them through the navigator's goal requests, which it
// answers while it is on the HUD. "GoalTutorialIndex"
// counts the goals done, so a restart resumes the chain where it stood and a
// finished tutorial never returns.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "panels/GoalTutorial.h"
#include "ui/ScreenContext.h"

class Goal : public engine::Node {
public:
    static Goal* create(const ui::ScreenContext& ctx);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx);
    const char* getKind() const override { return "Goal"; }
    // The instance on the HUD, or null; never creates one.
    static Goal* sharedManager();
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();

    // Reads the chain's progress and shows the active goal 0.01 s later.
    void finAllGoal();
    void loadGoalTutorial();
    // A step of the chain was done; only the active goal's id counts. The
    // second argument has no effect.
    void checkGoalCompletion(int goalId, int value);
    void updateGoal_Status();
    void removeGoal();
    void removeFromParentAndCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

    // The id of the active goal, -1 when no goal is active.
    int getCurrentGoal() const { return currentGoal; }
    int getDisplayedGoal() const { return displayedGoal; }
    void setDisplayedGoal(int goalId) { displayedGoal = goalId; }
    GoalTutorial* getTutorial() const { return tutorial.get(); }
    // The message of a goal ("" for an id outside the chain).
    static const char* messageOf(int goalId);

protected:
    ~Goal() override;
    void listenToNavigator();

    ui::ScreenContext ctx;

    std::vector<int> goalChain;
    int currentGoal = -1;
    int displayedGoal = 0;
    engine::RefPtr<GoalTutorial> tutorial;
    bool listening = false;
};
