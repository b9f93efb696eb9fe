#include "panels/GoalTutorial.h"

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "engine/Actions.h"
#include "ui/Widgets.h"

using namespace engine;

GoalTutorial* GoalTutorial::create(const ui::ScreenContext& ctx) {
    auto* node = new GoalTutorial();
    if (node->init(ctx)) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool GoalTutorial::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    setName("goalTutorial");
    setPosition(Vec2::ZERO);
    loadAnimation();
    return true;
}

void GoalTutorial::loadAnimation() {
    const ui::Frame& frame = ctx.frame;
    const float W = frame.window.width, H = frame.window.height;
    message = ui::createLabelWithBold("", ctx.px(40));
    message->setName("lblGoalMessage");
    message->setDimensions(W - ctx.px(50), ctx.px(200));
    message->setTextColor(Color4B::BLACK);
    // Black on the battle's sky and stage: a light rim keeps it readable.
    message->enableOutline(Color4B(255, 255, 255, 220), 3);
    message->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // 330 x s above the centre, as designed, let a two-line message touch the
    // coin plate above it; 45 x s lower it clears the plate and the opponent.
    message->setPosition(W / 2, H / 2 + ctx.px(285));
    addChild(message, 1);

    pointer = SpineObject::create(ctx, AssetPaths::Goal + "tap", 0.2f);
    if (pointer) {
        pointer->setName("goalPointer");
        addChild(pointer, 2);
        pointer->startAnimation(std::string("tutorial"), true);
    }
}

Vec2 GoalTutorial::getGoalPosition(const ui::Frame& frame, int goalId) {
    const float W = frame.window.width, H = frame.window.height;
    switch (goalId) {
        case goal::kTapOnScreen:
            return Vec2(W / 2 + frame.px(20), H / 2 - frame.px(60));
        case goal::kHeroTapDamage:
            // On the hero tab's icon, in the middle of the tab bar at the
            // bottom of the safe area: the hand, turned to point down and at
            // under half size (see setAnimation), taps between the tab's caption
            // below and the mana bar above without covering either. 15 x s right
            // of the centre keeps its box on the hero tab: further right, its
            // edge ran onto the next tab at every size.
            return Vec2(W / 2 + frame.px(15), frame.safeArea.origin.y + frame.px(70));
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
        // it stays on screen above the bottom edge; there it is made smaller, to
        // fit in the band between the tabs' captions and the mana bar.
        const bool atTabs = pointedGoal == goal::kHeroTapDamage;
        pointer->setScale(atTabs ? kHandAtTabsScale : 1.0f);
        pointer->setScaleY(atTabs ? -kHandAtTabsScale : 1.0f);
    }
    arrowAnimation(getGoalPosition(ctx.frame, pointedGoal));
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

void GoalTutorial::showHandAt(const Vec2& position) {
    if (!pointer) return;
    pointer->setPosition(convertToNodeSpace(position));
    pointer->setVisible(true);
}

void GoalTutorial::hideHand() { setHandShown(false); }

void GoalTutorial::setHandShown(bool shown) {
    if (pointer) pointer->setVisible(shown);
}

void GoalTutorial::startClosingTime() {
    if (closingTimeStarted) return;
    closingTimeStarted = true;
    runAction(Sequence::create(DelayTime::create(kClosingSeconds),
                               CallFunc::create([this] { removeFromParentAndCleanup(true); }), nullptr));
}
