#pragma once
// The first-run goal chain and its pointer. For now a plain node with no
// active goal: the battle and the panels already report their progress to
// it, and the tutorial itself attaches here.
#include "engine/Node.h"

class Goal : public engine::Node {
public:
    static Goal* create();
    bool init() override;
    // The instance on the HUD, or null; never creates one.
    static Goal* sharedManager();

    // A step of the chain was done; the second argument has no effect.
    void checkGoalCompletion(int goalId, int value);
    // The id of the active goal, -1 when no goal is active.
    int getCurrentGoal() const { return currentGoal; }

    void removeFromParentAndCleanup(bool cleanup) override;

protected:
    ~Goal() override;
    int currentGoal = -1;
};
