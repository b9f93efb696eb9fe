#include "app/GameScene.h"

#include <algorithm>

#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/CatalogueIds.h"
#include "data/SkillData.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/GameApp.h"
#include "panels/AdsAnimation.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/GoalTutorial.h"
#include "panels/OfflineEarning.h"
#include "panels/SkillButton.h"

namespace {

// The skills whose effect animation replays on every tap while they run.
constexpr int kFirstTapSkill = skillEffect::kTapMultiple, kLastTapSkill = skillEffect::kGuardian;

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
    nav.heroAttacked.connect(battle, [app] {
        for (SkillButton* button : app->skillButtons) {
            SkillData* skill = button ? button->getSkill() : nullptr;
            if (!skill || !skill->mySkill) continue;
            const int id = skill->mySkill->skillId;
            if (id < kFirstTapSkill || id > kLastTapSkill) continue;
            if (skill->mySkill->timeStamp <= 0 || button->isAnimationOn()) continue;
            button->loadSkillAnimation();
        }
    });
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
}

}  // namespace

engine::Scene* gamescene::create() {
    auto* scene = engine::Scene::create();
    GameApp* app = GameApp::sharedApplication();
    if (!app) return scene;

    if (ZoneNode* battle = ZoneNode::create(app->screenContext())) {
        app->battleNode = battle;
        app->setBattleActions(battle);
        battle->leaving.connect([app, battle] {
            if (app->battleNode != battle) return;
            app->battleNode = nullptr;
            app->setBattleActions(nullptr);
        });
        answerBattle(app, battle);
        scene->addChild(battle);
    }

    // Building the HUD shows the offline earnings, whose going starts the fight.
    const bool hudExisted = ZoneHud::hasInstance();
    if (ZoneHud* hud = ZoneHud::sharedManager()) {
        app->hudLayer = hud;
        // The HUD lives for the whole run; a later game scene takes it over.
        if (hud->getParent()) hud->removeFromParent();
        scene->addChild(hud, 2);
        if (hudExisted) hud->loadOfflineEarning(true);
        hud->startGoal();
    }
    return scene;
}
