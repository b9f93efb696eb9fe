#include "panels/GoalTutorial.h"

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "engine/Actions.h"
#include "game/GameApp.h"
#include "panels/StorePanel.h"

using namespace engine;

GoalTutorial* GoalTutorial::create() {
    auto* node = new GoalTutorial();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool GoalTutorial::init() {
    if (!Node::init()) return false;
    setName("goalTutorial");
    setPosition(Vec2::ZERO);
    loadAnimation();
    return true;
}

void GoalTutorial::loadAnimation() {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width, H = app->windowSize.height;
    message = StorePanel::createLabelWithBold("", 40 * s);
    message->setName("lblGoalMessage");
    message->setDimensions(W - 50 * s, 200 * s);
    message->setTextColor(Color4B::BLACK);
    // Black on the battle's sky and stage: a light rim keeps it readable.
    message->enableOutline(Color4B(255, 255, 255, 220), 3);
    message->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // 330 x s above the centre, as designed, let a two-line message touch the
    // coin plate above it; 45 x s lower it clears the plate and the opponent.
    message->setPosition(W / 2, H / 2 + 285 * s);
    addChild(message, 1);

    pointer = SpineObject::create(GameApp::sharedApplication()->screenContext(), AssetPaths::Goal + "tap", 0.2f);
    if (pointer) {
        pointer->setName("goalPointer");
        addChild(pointer, 2);
        pointer->startAnimation(std::string("tutorial"), true);
    }
}

Vec2 GoalTutorial::getGoalPosition(int goalId) {
    GameApp* app = GameApp::sharedApplication();
    const float s = app->scale;
    const float W = app->windowSize.width, H = app->windowSize.height;
    switch (goalId) {
        case goal::kTapOnScreen:
            return Vec2(W / 2 + 20 * s, H / 2 - 60 * s);
        case goal::kHeroTapDamage:
            // On the hero tab, which stands in the middle of the tab bar at
            // the bottom of the safe area: 25 x s below that edge would put
            // the hand under the screen's edge (the hand is turned to point
            // down at it, see setAnimation).
            return Vec2(W / 2 + 25 * s, app->safeArea.origin.y + 70 * s);
        default:
            return Vec2(2 * W, 2 * H);
    }
}

int GoalTutorial::goalFullStep(int currentGoal) {
    if (currentGoal == -1) return 0;
    activeGoal = currentGoal;
    pointedGoal = currentGoal == goal::kTapOnScreen || currentGoal == goal::kHeroTapDamage ? currentGoal : 0;
    setAnimation();
    return pointedGoal;
}

void GoalTutorial::setAnimation() {
    if (pointer) {
        pointer->setVisible(false);
        // The hand points up at the opponent and down at the tab bar, so that
        // it stays on screen above the bottom edge.
        pointer->setScaleY(pointedGoal == goal::kHeroTapDamage ? -1.0f : 1.0f);
    }
    arrowAnimation(getGoalPosition(pointedGoal));
    if (pointedGoal != 0) setVisible(true);
}

void GoalTutorial::arrowAnimation(const Vec2& position) {
    if (pointer) {
        pointer->setPosition(position);
        pointer->setVisible(true);
    }
    if (message) message->setString(messageOf(activeGoal));
}

const char* GoalTutorial::messageOf(int goalId) {
    switch (goalId) {
        case goal::kTapOnScreen:
            return "Tap On Screen";
        case goal::kHeroTapDamage:
            return "Go To Hero Page and update tap damage";
        default:
            return "";
    }
}

void GoalTutorial::removeAnimation() {
    if (!pointer) return;
    if (pointer->getParent()) pointer->removeFromParentAndCleanup(true);
    pointer = nullptr;
}

void GoalTutorial::selfRemoveAnimation() {
    removeAnimation();
    if (message) message->setString("Tap on Screen and Kill all enemy");
    stopAllActions();
    closing = true;
    // The last goal is done in the hero list, which hides the message while
    // it is up: the five seconds count from when the player can see it.
    if (message && message->isVisible()) startClosingTime();
}

void GoalTutorial::setMessageShown(bool shown) {
    if (!message) return;
    message->setVisible(shown);
    if (shown && closing) startClosingTime();
}

void GoalTutorial::startClosingTime() {
    if (closingTimeStarted) return;
    closingTimeStarted = true;
    runAction(Sequence::create(DelayTime::create(kClosingSeconds),
                               CallFunc::create([this] { removeFromParentAndCleanup(true); }), nullptr));
}
