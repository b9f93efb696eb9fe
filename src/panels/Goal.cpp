#include "panels/Goal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBZone.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "engine/Actions.h"
#include "engine/UserDefault.h"

namespace {

Goal* s_goal = nullptr;

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json Goal::dumpSection() {
    const int index = engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::GoalTutorialIndex, 0);
    // The message the player sees: drawn in the window, not merely set.
    GoalTutorial* tutorial = s_goal ? s_goal->getTutorial() : nullptr;
    const engine::Label* message = tutorial ? tutorial->getMessage() : nullptr;
    const bool shown = message && message->isShownOnScreen();
    return nlohmann::json{{"current", s_goal ? s_goal->getCurrentGoal() : -1},
                          {"index", index},
                          {"message", shown ? message->getString() : ""}};
}

Goal* Goal::create(const ui::ScreenContext& ctx) {
    auto* goal = new Goal();
    if (goal->init(ctx)) {
        goal->autorelease();
        return goal;
    }
    goal->release();
    return nullptr;
}

bool Goal::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    setName("goal");
    s_goal = this;
    listenToNavigator();
    finAllGoal();
    return true;
}

void Goal::onEnter() {
    Node::onEnter();
    // Leaving the scene cuts the listeners off; a goal put back hears again.
    listenToNavigator();
}

// The one place the tutorial's message and hand are shown or hidden for the
// other screens: a panel raised over the message hides it, the hero list
// shows its own hand while it is up. The closing message's five seconds
// count from when it is shown again.
void Goal::listenToNavigator() {
    if (!ctx.nav || listening) return;
    listening = true;
    ui::Navigator& nav = *ctx.nav;
    auto showing = [this]() -> GoalTutorial* { return tutorial && tutorial->getParent() ? tutorial.get() : nullptr; };
    nav.hideGoalMessage.connect(this, [showing] {
        if (GoalTutorial* t = showing()) t->setMessageShown(false);
    });
    nav.showGoalMessage.connect(this, [showing](const std::string& text) {
        GoalTutorial* t = showing();
        if (!t) return;
        if (!text.empty() && t->getMessage()) t->getMessage()->setString(text);
        t->setMessageShown(true);
    });
    nav.hideGoalHand.connect(this, [showing] {
        if (GoalTutorial* t = showing()) t->hideHand();
    });
    nav.showGoalHand.connect(this, [showing](engine::Vec2 tip) {
        if (GoalTutorial* t = showing()) t->showHandAt(tip);
    });
    // Where the message's text stands (its label's box is the whole width and
    // 200 units high; the text is the lines it has), for what must not cover it.
    nav.goalMessageArea.connect(this, [showing](engine::Rect& area) {
        GoalTutorial* t = showing();
        engine::Label* message = t ? t->getMessage() : nullptr;
        if (!message || !message->isVisible() || message->getString().empty() || !message->isShownOnScreen()) return;
        const engine::Rect box = message->getWorldBoundingBox();
        const float text = std::min(box.size.height, message->getStringNumLines() * message->getLineHeight());
        area = engine::Rect(box.origin.x, box.getMidY() - text / 2, box.size.width, text);
    });
    // The market and the hero list lay their panels over the message and the
    // hand, and ask which goal stands.
    nav.goalMessageShown.connect(this, [showing](bool shown) {
        if (GoalTutorial* t = showing()) t->setMessageShown(shown);
    });
    nav.goalHandShown.connect(this, [showing](bool shown) {
        if (GoalTutorial* t = showing()) t->setHandShown(shown);
    });
    nav.currentGoal.connect(this, [this](int& current) { current = currentGoal; });
    // A step the battle or a panel reports.
    nav.goalProgress.connect(this, [this](int kind, int amount) { checkGoalCompletion(kind, amount); });
    nav.goalMessageBottom.connect(this, [this, showing](float& bottom) {
        GoalTutorial* t = currentGoal != -1 ? showing() : nullptr;
        engine::Label* message = t ? t->getMessage() : nullptr;
        if (message && message->isVisible()) bottom = std::min(bottom, message->getWorldBoundingBox().getMinY());
    });
}

void Goal::onExit() {
    // Leaving cuts the listeners off (Node::onExit); onEnter connects them again.
    Node::onExit();
    listening = false;
}

Goal::~Goal() {
    if (s_goal == this) s_goal = nullptr;
}

Goal* Goal::sharedManager() { return s_goal; }

const char* Goal::messageOf(int goalId) { return GoalTutorial::messageOf(goalId); }

void Goal::finAllGoal() {
    goalChain = {goal::kTapOnScreen, goal::kHeroTapDamage};
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool pastFirstOpponent = DBZone::getZoneId() > 1 || DBZone::getOpponentIndex() > 0;
    const int finished = int(goalChain.size());
    int64_t index = 0;
    const stored::Integer read = stored::settingsInteger(SettingsKeys::GoalTutorialIndex, index);
    int k = 0;
    if (read == stored::Integer::Sound && index >= 0) {
        k = int(std::min<int64_t>(index, finished));
    } else if (read != stored::Integer::Missing) {
        // A damaged index (a word, a boolean, a count below zero): a player
        // past zone 1 has played the tutorial through, and sending them back
        // to it would shut four tabs; a player still in zone 1 takes it again.
        k = DBZone::getZoneId() > 1 ? finished : 0;
        std::fprintf(stderr, "tapbattle: the tutorial step (%s) holds \"%s\", which is not a step; %s\n",
                     SettingsKeys::GoalTutorialIndex,
                     settings->getStringForKey(SettingsKeys::GoalTutorialIndex).c_str(),
                     k == finished ? "the tutorial counts as finished" : "the tutorial starts again");
        settings->setIntegerForKey(SettingsKeys::GoalTutorialIndex, k);
    }
    // A game already past zone 1's first opponent (a save from before the
    // tutorial) can never make the first goal's kill again: with the tabs
    // held shut it would be stuck for good. Its first goal counts as done.
    if (k <= 0 && pastFirstOpponent) {
        k = 1;
        settings->setIntegerForKey(SettingsKeys::GoalTutorialIndex, k);
    }
    if (k <= 0) currentGoal = goalChain[0];
    else if (k < int(goalChain.size())) currentGoal = goalChain[size_t(k)];
    else currentGoal = -1;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([this] { loadGoalTutorial(); }), nullptr));
}

void Goal::loadGoalTutorial() {
    // The message and the hand are drawn on the layer the goal stands on.
    engine::Node* layer = getParent();
    if (!layer) return;
    const bool held = tutorial && tutorial->getParent() == layer;
    if (currentGoal != -1) {
        if (!held) {
            tutorial = GoalTutorial::create(ctx);
            if (!tutorial) return;
            layer->addChild(tutorial.get(), 1);
        }
        displayedGoal = tutorial->goalFullStep(currentGoal);
    } else if (held) {
        tutorial->selfRemoveAnimation();
    }
}

void Goal::checkGoalCompletion(int goalId, int value) {
    (void)value;
    // Only the current goal can be completed, which keeps the chain in order; the -1 test stops a
    // report of -1 from counting after the last goal.
    if (goalId != currentGoal || currentGoal == -1) return;
    updateGoal_Status();
}

void Goal::updateGoal_Status() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int k = std::max(0, settings->getIntegerForKey(SettingsKeys::GoalTutorialIndex, 0));
    // The step lands with the change that made it (the kill, the hero's
    // level), which is open around this call; alone, it is a change of its own.
    SaveTransaction step;
    step.setInteger(SettingsKeys::GoalTutorialIndex, k + 1);
    if (!step.commit()) return;
    if (k + 1 < int(goalChain.size())) {
        currentGoal = goalChain[size_t(k + 1)];
    } else {
        currentGoal = -1;
        displayedGoal = 0;
    }
    loadGoalTutorial();
}

void Goal::removeGoal() {
    displayedGoal = 0;
    stopAllActions();
    if (s_goal == this) s_goal = nullptr;
    removeFromParent();
}

// Clears s_goal even if another reference keeps the node alive, so sharedManager() no longer
// returns a Goal that was taken down. The base call comes last because it may drop the last
// reference and delete this object.
void Goal::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    if (s_goal == this) s_goal = nullptr;
    Node::removeFromParentAndCleanup(cleanup);
}
