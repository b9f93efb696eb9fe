#include "panels/Goal.h"

namespace {
Goal* s_goal = nullptr;
}

Goal* Goal::create() {
    auto* goal = new Goal();
    if (goal->init()) {
        goal->autorelease();
        return goal;
    }
    goal->release();
    return nullptr;
}

bool Goal::init() {
    if (!Node::init()) return false;
    s_goal = this;
    return true;
}

Goal::~Goal() {
    if (s_goal == this) s_goal = nullptr;
}

Goal* Goal::sharedManager() { return s_goal; }

void Goal::checkGoalCompletion(int goalId, int value) {
    (void)value;
    if (goalId != currentGoal) return;
}

void Goal::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    if (s_goal == this) s_goal = nullptr;
    Node::removeFromParentAndCleanup(cleanup);
}
