#include "app/GameScene.h"

#include <algorithm>

#include "battle/SpineObject.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/GameApp.h"
#include "panels/AdsAnimation.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/GoalTutorial.h"
#include "panels/OfflineEarning.h"

namespace {

// The panels' answers to the battle, heard while the battle is in the scene.
void answerBattle(GameApp* app, ZoneNode* battle) {
    ui::Navigator& nav = app->navigator();
    nav.battleStarted.connect(battle, [battle] {
        if (AdsAnimation* ads = AdsAnimation::sharedManager()) {
            if (ads->getParent()) ads->removeFromParentAndCleanup(false);
            battle->effectLayer()->addChild(ads, 10);
        }
        if (auto* market = ClickerMarket::sharedManager()) market->loadActiveSkillList();
    });
    // A tap's attack: the market's skill bar replays its running tap skills (it listens itself).
    // The offline earnings panel stands before the fight of the game's battle node.
    OfflineEarning::earningCounted().connect(battle, [battle] {
        if (battle->isGameBattle()) battle->startLastTimePlay();
    });
    OfflineEarning::gameStartRequested().connect(battle, [battle] {
        if (battle->isGameBattle()) battle->startGame();
    });
    // The text of the goal's message as it shows (its label's box is the
    // whole width and 200 units high; the text is the lines it has).
    nav.goalMessageArea.connect(battle, [](engine::Rect& area) {
        Goal* goal = Goal::sharedManager();
        GoalTutorial* tutorial = goal ? goal->getTutorial() : nullptr;
        engine::Label* message = tutorial && tutorial->getParent() ? tutorial->getMessage() : nullptr;
        if (!message || !message->isVisible() || message->getString().empty() || !message->isShownOnScreen()) return;
        const engine::Rect box = message->getWorldBoundingBox();
        const float text = std::min(box.size.height, message->getStringNumLines() * message->getLineHeight());
        area = engine::Rect(box.origin.x, box.getMidY() - text / 2, box.size.width, text);
    });
    nav.goalProgress.connect(battle, [](int kind, int amount) {
        if (Goal* goal = Goal::sharedManager()) goal->checkGoalCompletion(kind, amount);
    });
    // The market and the hero list ask for the goal and lay their panels over its message and hand.
    nav.currentGoal.connect(battle, [](int& current) {
        if (Goal* goal = Goal::sharedManager()) current = goal->getCurrentGoal();
    });
    nav.goalMessageShown.connect(battle, [](bool shown) {
        Goal* goal = Goal::sharedManager();
        GoalTutorial* tutorial = goal ? goal->getTutorial() : nullptr;
        if (tutorial && tutorial->getParent()) tutorial->setMessageShown(shown);
    });
    nav.goalHandShown.connect(battle, [](bool shown) {
        Goal* goal = Goal::sharedManager();
        GoalTutorial* tutorial = goal ? goal->getTutorial() : nullptr;
        if (tutorial && tutorial->getPointer()) tutorial->getPointer()->setVisible(shown);
    });
}

}  // namespace

engine::Scene* gamescene::create() {
    auto* scene = engine::Scene::create();
    GameApp* app = GameApp::sharedApplication();
    if (!app) return scene;

    if (ZoneNode* battle = ZoneNode::create(app->screenContext())) {
        app->battleNode = battle;
        app->setBattleActions(battle);
        // Looked up when the battle goes: the game object may have gone first.
        battle->leaving.connect([battle] {
            GameApp* app = GameApp::sharedApplication();
            if (!app || app->battleNode != battle) return;
            app->battleNode = nullptr;
            app->setBattleActions(nullptr);
        });
        answerBattle(app, battle);
        scene->addChild(battle);
    }

    // Building the HUD shows the offline earnings, whose going starts the fight.
    const bool hudExisted = ZoneHud::hasInstance();
    if (ZoneHud* hud = ZoneHud::sharedManager(app->screenContext())) {
        app->hudLayer = hud;
        // The HUD lives for the whole run; a later game scene takes it over.
        if (hud->getParent()) hud->removeFromParent();
        scene->addChild(hud, 2);
        if (hudExisted) hud->loadOfflineEarning(true);
        hud->startGoal();
    }
    return scene;
}
