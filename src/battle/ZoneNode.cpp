#include "battle/ZoneNode.h"

#include <algorithm>

#include "battle/CollectResource.h"
#include "battle/OfflineReplay.h"
#include "battle/SpineObject.h"
#include "battle/ZoneHud.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBResourceInfo.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/StoredValues.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsAnimation.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/OfflineEarning.h"
#include "panels/SkillButton.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

namespace {

using CC = ClickerCalculation;

const char* const kDpsTick = "dpsTick";
const char* const kCriticalWindow = "criticalWindow";
const char* const kAttackRelease = "attackRelease";
const char* const kBossTime = "updateBossTime";
const char* const kLastTimePlay = "lastTimePlay";
const char* const kZoneRetry = "zoneRetry";

// The skills whose effect animation replays on every tap while they run.
constexpr int kFirstTapSkill = skillEffect::kTapMultiple, kLastTapSkill = skillEffect::kGuardian;

bool isZero(const BigNumber& v) { return CC::isNumberZero(v); }

// The stored base DPS (row 103), not the computed value: heroes hired or not.
bool storedBaseDpsIsZero() { return isZero(Resources::sharedManager()->storedAmount(resource::kDps)); }

void playEffect(const std::string& file) { engine::AudioEngine::getInstance()->playEffect(AssetPaths::Sound + file); }

// The battle the wallet's hooks reach; cleared when that node goes.
ZoneNode* s_battle = nullptr;

// An opponent index from this value on holds the zone a change was moving to
// (how earlier builds wrote a zone change; such saves still read back right).
constexpr int kZoneChangeMarker = 1000000;

// The zone and the index 0 of a zone change land as one, with the rows of the
// change the caller may have open.
void writeZoneChange(int targetZone) {
    SaveTransaction change;
    DBZone::updateZoneData(targetZone, change);
    DBZone::updateOpponentIndex(0, change);
    change.commit();
}

}  // namespace

// ---------------------------------------------------------------- scene

bool ZoneNode::isGameBattle() const {
    GameApp* app = GameApp::sharedApplication();
    return app && app->battleNode == this;
}

engine::Scene* ZoneNode::createScene() {
    auto* scene = engine::Scene::create();
    GameApp* app = GameApp::sharedApplication();

    ZoneNode* battle = ZoneNode::create();
    if (battle) {
        if (app) app->battleNode = battle;
        if (app) app->setBattleActions(battle);
        scene->addChild(battle);
    }

    // Building the HUD shows the offline earnings, whose going starts the fight.
    const bool hudExisted = ZoneHud::hasInstance();
    ZoneHud* hud = ZoneHud::sharedManager();
    if (hud) {
        if (app) app->hudLayer = hud;
        // The HUD lives for the whole run; a later game scene takes it over.
        if (hud->getParent()) hud->removeFromParent();
        scene->addChild(hud, 2);
        if (hudExisted) hud->loadOfflineEarning(true);
        hud->startGoal();
    }
    return scene;
}

ZoneNode* ZoneNode::create() {
    auto* node = new ZoneNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

ZoneNode::ZoneNode() : zone(DBZone::create()) {}

ZoneNode::~ZoneNode() {
    GameApp* app = GameApp::sharedApplication();
    if (app && app->battleNode == this) app->battleNode = nullptr;
    if (app && app->screenContext().battleActions() == this) app->setBattleActions(nullptr);
    if (s_battle == this) s_battle = nullptr;
    if (touchListener) touchListener->release();
}

bool ZoneNode::init() {
    if (!Node::init()) return false;
    GameApp* app = GameApp::sharedApplication();
    engine::Size win = app ? app->windowSize : engine::Director::getInstance()->getWinSize();
    if (win.width <= 0 || win.height <= 0) win = engine::Director::getInstance()->getWinSize();
    W = win.width;
    H = win.height;
    s = app ? app->scale : 1.0f;
    engine::Rect safe = app ? app->safeArea : engine::Rect(0, 0, W, H);
    if (safe.size.width <= 0 || safe.size.height <= 0) safe = engine::Rect(0, 0, W, H);
    safeTop = safe.origin.y + safe.size.height;
    safeHeight = safe.size.height;
    setContentSize(engine::Size(W, H));

    tapReady = damageAllowed = attackInProgress = false;
    bossMode = true;
    dpsSoundIndex = 1;
    tapAnimationIndex = 1;
    idleLevel = 1;
    heroState = 0;
    fight.reset();
    stageMoving = false;
    damageLabelRed = false;
    stageMoveTime = nextOpponentMoveTime = 0.3f;
    autoTapper.reset();
    magnet.reset();
    doubleCoins.reset();

    // The battle hears the wallet until it leaves the scene; only the newest
    // battle answers while an older one is still on its way out.
    s_battle = this;
    Resources* wallet = Resources::sharedManager();
    wallet->resourceChanged.connect(this, [this](int, const BigNumber&) {
        if (s_battle == this) updateScoreBar();
    });
    wallet->dpsChanged.connect(this, [this](const BigNumber&) {
        if (s_battle == this) setIdleAnimationIndex();
    });
    // A change that could not be saved (a kill, a prestige reset) is undone
    // here too: the fight goes back to the saved zone and opponent.
    SaveTransaction::restored().connect(this, [this](bool) { showSavedPosition(); });
    // The offline earnings panel stands before the fight of the game's battle node.
    OfflineEarning::earningCounted().connect(this, [this] {
        if (isGameBattle()) startLastTimePlay();
    });
    OfflineEarning::gameStartRequested().connect(this, [this] {
        if (isGameBattle()) startGame();
    });

    loadAutoTapper();
    loadMagnet();
    loadDoubleCoinsFor5Min();

    DBZone::loadAllData();
    repairStoredPosition();
    zone = DBZone::getZoneDataInfo(DBZone::getZoneId());
    if (!zone) zone = DBZone::create();
    opponentIndex = DBZone::getOpponentIndex();

    loadBackGround();
    loadStage();
    loadTopInfo();
    loadHero();
    loadScoreBar();

    GameApp::playBackgroundMusic();
    return true;
}

void ZoneNode::repairStoredPosition() {
    const int zoneId = DBZone::getZoneId();
    const int index = DBZone::getOpponentIndex();
    if (index >= kZoneChangeMarker) {
        // A zone change was being written: the index holds its target.
        const int target = index - kZoneChangeMarker;
        writeZoneChange(target == zoneId || target == zoneId + 1 ? target : zoneId);
        return;
    }
    auto stored = DBZone::getZoneDataInfo(zoneId);
    const int count = stored ? int(stored->opponentList->size()) : 0;
    if (count == 0) return;
    if (index == count) {
        // The boss was defeated and the zone change never got written.
        writeZoneChange(zoneId + 1);
    } else if (index > count) {
        DBZone::updateOpponentIndex(0);
    }
}

void ZoneNode::removeFromParentAndCleanup(bool cleanup) {
    engine::RefPtr<ZoneNode> keep(this);
    if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener->release();
        touchListener = nullptr;
    }
    GameApp* app = GameApp::sharedApplication();
    if (app && app->battleNode == this) app->battleNode = nullptr;
    if (app && app->screenContext().battleActions() == this) app->setBattleActions(nullptr);
    if (s_battle == this) s_battle = nullptr;
    Node::removeFromParentAndCleanup(cleanup);
}

// ---------------------------------------------------------------- start

void ZoneNode::startGame() {
    if (gameStarted) return;
    gameStarted = true;

    AdsAnimation* ads = AdsAnimation::sharedManager(GameApp::sharedApplication()->screenContext());
    if (ads) {
        if (ads->getParent()) ads->removeFromParentAndCleanup(false);
        addChild(ads, 10);
    }

    opponentIndex = DBZone::getOpponentIndex();
    loadOpponent();
    loadNextOpponent();
    loadOpponentHealth();
    loadFightLeaveUs();

    if (auto* market = ClickerMarket::sharedManager()) market->loadActiveSkillList();

    // A boss fight in progress at the last exit starts again with a full countdown.
    if (isBossOpponent()) loadBossTime();

    schedule([this](float dt) { updateDPS(dt); }, 1.0f, kDpsTick);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        tapOnBattle();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

    tapReady = damageAllowed = true;
}

// ---------------------------------------------------------------- damage values

bool ZoneNode::isBossOpponent() const { return Fight::isBossOpponent(opponentIndex, int(zone->opponentList->size())); }

bool ZoneNode::isBossFightRunning() const { return isScheduled(kBossTime); }

Fight::Situation ZoneNode::situation() const {
    Fight::Situation now;
    now.critical = fight.isCriticalTap();
    now.bossOpponent = isBossOpponent();
    now.autoTapperRunning = autoTapper.isRunning();
    return now;
}

BigNumber ZoneNode::getTapDamageValue() {
    return Fight::tapDamage(Resources::sharedManager()->getTapDamageValue(), situation());
}

BigNumber ZoneNode::getDPSValue() { return Fight::dpsDamage(Resources::sharedManager()->getDpsValue(), situation()); }

BigNumber ZoneNode::addTotalReward(const BigNumber& a, const BigNumber& b) { return CC::addition(a, b); }

int ZoneNode::getBossTime() { return Fight::bossTime(); }

BigNumber ZoneNode::getEarnResource() {
    Fight::Kill kill;
    kill.zoneId = zone->zoneId;
    kill.opponentIndex = opponentIndex;
    kill.opponentCount = int(zone->opponentList->size());
    kill.bossMode = bossMode;
    kill.opponentId = currentOpponentId;
    kill.magnetRunning = magnet.isRunning();
    kill.doubleCoinsRunning = doubleCoins.isRunning();
    return Fight::reward(kill);
}

// ---------------------------------------------------------------- hero

void ZoneNode::setIdleAnimationIndex() { idleLevel = Fight::idleLevel(getDPSValue()); }

void ZoneNode::loadHero() {
    setIdleAnimationIndex();
    heroContainer = engine::Node::create();
    addChild(heroContainer, 10);
    hero = SpineObject::create(AssetPaths::Hero + "p1001a", 0.5f);
    if (hero) {
        hero->setName("hero");
        hero->setPosition(W / 2 - 160 * s, H / 2 - 60 * s);
        heroContainer->addChild(hero, 2);
        SpineObject* self = hero;
        hero->setCompleteListener([this, self](engine::TrackEntry*) { animationComplete(self); });
    }
    startHeroAnimation();
}

void ZoneNode::startHeroAnimation() {
    if (heroState == kHeroRunning) return;
    heroState = kHeroIdle;
    if (!hero) return;
    if (storedBaseDpsIsZero()) hero->startAnimation(SpineObject::getAnimationName(17), false);
    else hero->startAnimation("idle" + std::to_string(idleLevel), false);
}

void ZoneNode::animationComplete(SpineObject* skeleton) {
    if (skeleton == nullptr) return;
    if (skeleton == hero) {
        switch (heroState) {
            case kHeroIdle:
                startHeroAnimation();
                break;
            case kHeroRunning:
                heroState = kHeroIdle;
                startHeroAnimation();
                break;
            case kHeroAttacking:
                // The hero is idle again before the hit lands, so a kill's run is not undone.
                heroState = kHeroIdle;
                attackInProgress = false;
                setMinusHealth(DamageKind::Tap);
                startHeroAnimation();
                break;
            default:
                break;
        }
        return;
    }
    if (skeleton == opponent) {
        if (opponentState == kOpponentDying && savedPositionPending) {
            savedPositionPending = false;
            if (savedPositionDiffers()) {
                opponentState = 0;
                showSavedPosition();
            } else {
                updateZoneFinal();
            }
        } else if (opponentState == kOpponentDying) {
            updateZoneFinal();
        } else if (opponentState == kOpponentAlive) {
            opponent->startAnimation(storedBaseDpsIsZero() ? "idle" : "hit", false);
        }
    }
}

// ---------------------------------------------------------------- opponents

void ZoneNode::loadOpponent() {
    if (opponentContainer) {
        if (opponent && opponent->getSkeleton()) opponent->getSkeleton()->stopAllActions();
        opponentState = 0;
        opponentContainer->removeFromParentAndCleanup(true);
        opponentContainer = nullptr;
        opponent = nullptr;
    }
    if (!stageContainer) return;
    opponentContainer = engine::Node::create();
    opponentContainer->setContentSize(engine::Size(W, H));
    stageContainer->addChild(opponentContainer);

    const auto& list = *zone->opponentList;
    const int n = int(list.size());
    int slot = opponentIndex;
    // The farmed opponent looks different each time, but never like the boss:
    // the player must see they are not fighting it.
    if (n > 1 && opponentIndex == n - 2 && !bossMode) {
        slot = int(engine::Random::getInstance()->next() % uint32_t(n - 1));
    }
    currentOpponentId = (slot >= 0 && slot < n && list[slot]) ? list[slot]->opponentId : 0;

    opponent = SpineObject::create(AssetPaths::Opponent + "p" + std::to_string(currentOpponentId) + "a", 0.3f);
    if (opponent) {
        opponent->setName("opponent");
        opponentContainer->addChild(opponent, 2);
        SpineObject* self = opponent;
        opponent->setCompleteListener([this, self](engine::TrackEntry*) { animationComplete(self); });
        opponentState = kOpponentAlive;
        opponent->startAnimation(SpineObject::getAnimationName(13), false);
    }
    const engine::Size size = opponentContainer->getContentSize();
    opponentContainer->setPosition(size.width / 2 - 20 * s, size.height / 2 + 30 * s);
}

void ZoneNode::loadNextOpponent() {
    if (nextOpponentContainer) {
        nextOpponentContainer->removeFromParentAndCleanup(true);
        nextOpponentContainer = nullptr;
        nextOpponent = nullptr;
    }
    if (isBossOpponent() || !stageContainer) {
        tapReady = damageAllowed = true;
        return;
    }
    const auto& list = *zone->opponentList;
    const int next = opponentIndex + 1;
    const int id = (next >= 0 && next < int(list.size()) && list[next]) ? list[next]->opponentId : 0;

    nextOpponentContainer = engine::Node::create();
    nextOpponentContainer->setContentSize(engine::Size(W, H));
    stageContainer->addChild(nextOpponentContainer);
    nextOpponent = SpineObject::create(AssetPaths::Opponent + "p" + std::to_string(id) + "a", 0.3f);
    if (nextOpponent) {
        nextOpponent->setName("nextOpponent");
        nextOpponentContainer->addChild(nextOpponent, 2);
        nextOpponent->startAnimation(SpineObject::getAnimationName(1), true);
        if (nextOpponent->getSkeleton()) nextOpponent->getSkeleton()->update(0);  // the idle pose, to measure
    }
    // It waits on the fighting ground at the right edge, wholly on screen and
    // clear of the current opponent: up on the next tile, which lies beyond
    // the right edge, it hung half outside the window in mid-sky (under the
    // fight button after a lost boss). Shrunk when the room is narrower than it.
    const engine::Rect box = localBox(nextOpponent);
    const float ground = H / 2 + 30 * s;
    const float currentRight =
        opponentContainer ? opponentContainer->getPositionX() + localBox(opponent).getMaxX() : W / 2;
    // The margins leave room for the idle loop, which sways past its first pose.
    const float edge = W - 16 * s;
    const float room = edge - (currentRight + 12 * s);
    const float scale = box.size.width > room && box.size.width > 0 ? std::max(0.4f, room / box.size.width) : 1.0f;
    nextOpponentContainer->setScale(scale);
    const engine::Vec2 place(edge - box.getMaxX() * scale, ground);
    nextOpponentContainer->setPosition(place);
    nextOpponentContainer->runAction(
        engine::Sequence::create(engine::MoveTo::create(nextOpponentMoveTime, place),
                                 engine::CallFunc::create([this] { tapReady = damageAllowed = true; }), nullptr));
}

engine::Rect ZoneNode::localBox(SpineObject* character) {
    if (!character || !character->getSkeleton()) return engine::Rect();
    engine::SkeletonAnimation* skeleton = character->getSkeleton();
    return skeleton->getNodeToParentTransform()
        .then(character->getNodeToParentTransform())
        .applyToRect(skeleton->getPoseBounds());
}

void ZoneNode::nextFighterAnimation(bool run) {
    heroState = kHeroRunning;
    if (hero) hero->startAnimation(SpineObject::getAnimationName(18), false);

    if (!run || !nextOpponentContainer) {
        loadOpponent();
        loadNextOpponent();
        return;
    }
    if (opponentContainer) opponentContainer->setVisible(false);
    const engine::Vec2 target = opponentContainer ? opponentContainer->getPosition() : engine::Vec2();
    engine::Node* waiting = nextOpponentContainer;
    waiting->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(nextOpponentMoveTime, target),
                                                       engine::ScaleTo::create(nextOpponentMoveTime, 1.0f), nullptr),
                                 engine::CallFunc::create([this, waiting] {
                                     if (waiting != nextOpponentContainer) return;
                                     engine::RefPtr<engine::Node> keep(waiting);
                                     waiting->removeFromParentAndCleanup(true);
                                     nextOpponentContainer = nullptr;
                                     nextOpponent = nullptr;
                                     loadOpponent();
                                     loadNextOpponent();
                                 }),
                                 nullptr));
}

// ---------------------------------------------------------------- taps and damage

void ZoneNode::tapOnBattle() {
    if (!tapReady) return;

    if (fight.countTap()) schedule([this](float dt) { updateCriticalWindow(dt); }, 1.0f, kCriticalWindow);

    if (isZero(hitPoints) || attackInProgress) return;

    tapReady = false;
    attackInProgress = true;

    GameApp* app = GameApp::sharedApplication();
    if (app) {
        for (SkillButton* button : app->skillButtons) {
            SkillData* skill = button ? button->getSkill() : nullptr;
            if (!skill || !skill->mySkill) continue;
            const int id = skill->mySkill->skillId;
            if (id < kFirstTapSkill || id > kLastTapSkill) continue;
            if (skill->mySkill->timeStamp <= 0 || button->isAnimationOn()) continue;
            button->loadSkillAnimation();
        }
    }

    if (hero) {
        hero->stopAllActions();
        heroState = kHeroAttacking;
        hero->startAnimation("attack" + std::to_string(tapAnimationIndex), false);
    }
    auto* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    playEffect("hit-" + std::to_string(tapAnimationIndex) + ".mp3");
    if (opponent) opponent->startAnimation("hit2", false);

    AchievementData::checkGoalCompletion(achievementKind::kTaps, "0", "1");

    tapAnimationIndex = tapAnimationIndex >= 10 ? 1 : tapAnimationIndex + 1;

    // A hero whose animation never ends is released after 5 seconds.
    scheduleOnce(
        [this](float) {
            attackInProgress = false;
            tapAnimationIndex = 1;
            // The tap that started this attack is over; a stuck hero must not block the next.
            if (!tapReady && opponentState == kOpponentAlive && !isZero(hitPoints)) tapReady = true;
        },
        5.0f, kAttackRelease);
}

void ZoneNode::updateCriticalWindow(float) {
    if (fight.tickCriticalWindow()) unschedule(kCriticalWindow);
}

void ZoneNode::updateDPS(float) {
    setMinusHealth(DamageKind::DPS);
    if (!storedBaseDpsIsZero()) {
        playEffect("dps-" + std::to_string(dpsSoundIndex) + ".mp3");
        dpsSoundIndex = dpsSoundIndex == 1 ? 2 : 1;
        setMinusHealth(DamageKind::DPS);
    }
}

void ZoneNode::setMinusHealth(DamageKind kind) {
    if (!damageAllowed) return;
    const BigNumber damage = kind == DamageKind::DPS ? getDPSValue() : getTapDamageValue();
    if (isZero(damage)) return;

    Fight::takeDamage(hitPoints, damage);

    showFloatingNumber(CC::getAbbreviationForValue(damage),
                       damageLabelRed ? engine::Color3B::RED : engine::Color3B::WHITE);
    damageLabelRed = !damageLabelRed;

    updateOpponentHealth();
    damageAllowed = false;

    if (isZero(hitPoints)) {
        // The move past the defeated opponent, its reward and the tutorial's
        // step land together or not at all: a kill in between must neither
        // lose the coins nor pay them a second time on the next start.
        SaveTransaction kill;
        if (kind == DamageKind::Tap && zone->zoneId == 1 && opponentIndex == 0) {
            if (Goal* goal = Goal::sharedManager()) goal->checkGoalCompletion(goal::kTapOnScreen, 1);
        }
        // A defeated boss is won: its countdown must not run out during the death animation.
        if (isBossOpponent()) {
            unschedule(kBossTime);
            if (leaveButton) leaveButton->setVisible(false);
        }
        tapAnimationIndex = 1;
        opponentIndex += 1;
        DBZone::updateOpponentIndex(opponentIndex, kill);
        updateZone();
        kill.commit();
    } else {
        tapReady = damageAllowed = true;
    }
}

void ZoneNode::showFloatingNumber(const std::string& text, const engine::Color3B& color) {
    engine::Label* label = nullptr;
    for (engine::Label* idle : floatingLabels) {
        if (!idle->isVisible()) {
            label = idle;
            break;
        }
    }
    if (!label) {
        label = ui::createLabel(text, 60 * s);
        label->setDimensions(W, 100 * s);
        label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        addChild(label, 5);
        floatingLabels.push_back(label);
    } else if (label->getString() != text) {
        label->setString(text);
    }
    label->setColor(color);
    label->setPosition(W / 2, H / 2 + 80 * s);
    label->setVisible(true);
    label->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.8f, floatingNumberEnd()), engine::Hide::create(), nullptr));
}

// Where a floating number ends its rise: its box (100 s high) just below the
// coin plate, so the number never passes over the coin count.
engine::Vec2 ZoneNode::floatingNumberEnd() const {
    const float plateBottom =
        coinPlate ? coinPlate->getPositionY() - coinPlate->getContentSize().height * s / 2 : safeTop - 204 * s;
    return engine::Vec2(W / 2, std::max(H / 2 + 80 * s, plateBottom - 4 * s - 50 * s));
}

// ---------------------------------------------------------------- rewards and zone flow

void ZoneNode::updateZone() {
    const BigNumber reward = getEarnResource();
    Resources::sharedManager()->addResource(resource::kCoins, reward);

    if (auto* burst = CollectResource::create(engine::Vec2(W / 2 - 20 * s, H / 2 + 80 * s))) addChild(burst, 100);
    playEffect("coin.mp3");

    const BigNumber coins = Resources::sharedManager()->amountOfResource(resource::kCoins);
    AchievementData::checkGoalCompletion(achievementKind::kCoins, "0", CC::getTextForValue(coins));

    const int n = int(zone->opponentList->size());
    if (bossMode) {
        AchievementData::checkGoalCompletion(achievementKind::kKills, "0", "1");
        if (opponentIndex == n - 1) AchievementData::checkGoalCompletion(achievementKind::kBossFights, "0", "1");
    }

    opponentState = kOpponentDying;
    if (opponent) opponent->startAnimation(SpineObject::getAnimationName(14), false);
    else updateZoneFinal();
}

void ZoneNode::updateZoneFinal() {
    const int b = int(zone->opponentList->size()) - 1;
    opponentState = 0;

    switch (Fight::afterKill(opponentIndex, b + 1, bossMode)) {
        case Fight::Next::Opponent:
            loadOpponentHealth();
            break;
        case Fight::Next::FarmAgain:
            opponentIndex = b - 1;
            DBZone::updateOpponentIndex(opponentIndex);
            stageMoving = false;
            updateTopInfo();
            nextFighterAnimation(false);
            loadOpponentHealth();
            tapReady = damageAllowed = true;
            return;
        case Fight::Next::Boss:
            loadOpponentHealth();
            loadBossTime();
            break;
        case Fight::Next::Zone:
            moveToNextZone();
            return;
    }
    updateStageLocation();
    updateTopInfo();
    nextFighterAnimation(true);
}

void ZoneNode::moveToNextZone() {
    bossTimeReset();
    // Not saved: the fight shows the saved position again, and the move is tried every second.
    if (!updateZoneData(DBZone::getZoneId() + 1)) return;
    unschedule(kZoneRetry);
    reloadStage();
}

bool ZoneNode::updateZoneData(int zoneId) {
    zoneId = stored::clampInt(zoneId, 1, stored::kMaxZoneId);  // past the last zone the player stays in it
    // The new position and the achievement of the completed zone land together.
    SaveTransaction change;
    writeZoneChange(zoneId);
    opponentIndex = 0;
    zone = DBZone::getZoneDataInfo(zoneId);
    if (!zone) zone = DBZone::create();
    AchievementData::checkGoalCompletion(achievementKind::kZones, "0", std::to_string(zoneId - 1));
    return change.commit();
}

void ZoneNode::reloadStage() {
    opponentIndex = 0;
    DBZone::updateOpponentIndex(0);
    if (zone->zoneStage == stageImage) {
        completeReloadStage();
        return;
    }
    // The old stage fades out, the new one is built unseen and fades in. (Opacity
    // cascades to every child here, so a fade must end opaque.)
    runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                       engine::CallFunc::create([this] { completeReloadStage(); }),
                                       engine::FadeIn::create(0.5f), nullptr));
}

void ZoneNode::completeReloadStage() {
    loadBackGround();
    loadStage();
    nextFighterAnimation(false);
    loadOpponentHealth();
    updateTopInfo();
    tapReady = damageAllowed = true;
    GameApp* app = GameApp::sharedApplication();
    if (app && !app->pendingPrestigeReward.empty()) loadHeroSoulAlert();
}

bool ZoneNode::savedPositionDiffers() const {
    return zone->zoneId != DBZone::getZoneId() || opponentIndex != DBZone::getOpponentIndex();
}

void ZoneNode::showSavedPosition() {
    // Another change was undone (a tap's progress, a purchase): the fight,
    // with its hit points and the attack under way, goes on.
    if (!savedPositionDiffers()) return;
    // An opponent that dies of a kill that was not saved finishes its fall
    // first, then stands again whole.
    savedPositionPending = gameStarted && opponent != nullptr && opponentState == kOpponentDying;
    if (savedPositionPending) return;
    const int zoneId = DBZone::getZoneId();
    const bool zoneChanged = zone->zoneId != zoneId;
    if (zoneChanged) {
        zone = DBZone::getZoneDataInfo(zoneId);
        if (!zone) zone = DBZone::create();
        // As a start has it: the new zone's boss is fought, not farmed.
        bossMode = true;
    }
    const int count = int(zone->opponentList->size());
    const int stored = DBZone::getOpponentIndex();
    if (gameStarted && count > 0 && stored >= count) {
        // The boss was beaten and paid, but the move to the next zone was not
        // saved: the fight waits and the move is tried again in a moment (at
        // once it would fail the same way). The boss is not fought again.
        opponentIndex = stored;
        tapReady = damageAllowed = false;
        if (!isScheduled(kZoneRetry)) schedule([this](float) { moveToNextZone(); }, 1.0f, kZoneRetry);
        return;
    }
    opponentIndex = std::clamp(stored, 0, std::max(count - 1, 0));
    if (!gameStarted) return;
    opponentState = 0;
    bossTimeReset();
    if (zoneChanged || !stageContainer) {
        loadBackGround();
        loadStage();
    }
    nextFighterAnimation(false);
    loadOpponentHealth();
    updateTopInfo();
    resetScoreBar();
    // The boss fight starts again with a full countdown; the farmed opponent
    // keeps its way back to the boss.
    if (isBossOpponent() && bossMode) loadBossTime();
    else if (!bossMode && opponentIndex == count - 2 && fightButton) fightButton->setVisible(true);
    attackInProgress = false;
    tapReady = damageAllowed = true;
}

void ZoneNode::resetZoneData() {
    updateZoneData(1);
    // A new run walks through zone 1 to its boss: a boss lost before the reset
    // must not leave it farming, with the fight button hidden.
    bossMode = true;
    bossTimeReset();
    startHeroAnimation();
}

// ---------------------------------------------------------------- boss fight

void ZoneNode::loadFightLeaveUs() {
    if (fightMenu) fightMenu->removeFromParentAndCleanup(true);
    if (leaveMenu) leaveMenu->removeFromParentAndCleanup(true);

    fightButton = ui::createButton(AssetPaths::TopBar + "btn-boss-fight.png");
    fightButton->setScale(s);
    fightButton->setCallback([this](engine::Ref* sender) { fightCallBack(sender); });
    fightButton->setName("fightBoss");
    fightMenu = engine::Menu::create(fightButton, nullptr);
    fightMenu->setPosition(W - fightButton->getContentSize().width * s / 2 - 2.5f * s, safeTop - 50 * s);
    fightButton->setPosition(0, 0);
    addChild(fightMenu, 100);

    leaveButton = ui::createButton(AssetPaths::TopBar + "btn-boss-leave-us.png");
    leaveButton->setScale(s);
    leaveButton->setCallback([this](engine::Ref* sender) { leaveUsCallBack(sender); });
    leaveButton->setName("leaveBoss");
    leaveMenu = engine::Menu::create(leaveButton, nullptr);
    leaveMenu->setPosition(W - leaveButton->getContentSize().width * s / 2 - 2.5f * s, safeTop - 50 * s);
    leaveButton->setPosition(0, 0);
    addChild(leaveMenu, 2);

    fightButton->setVisible(false);
    leaveButton->setVisible(false);
}

void ZoneNode::loadBossTime() {
    bossTime = getBossTime();
    if (bossTimerNode) bossTimerNode->removeFromParentAndCleanup(true);
    bossTimerNode = engine::Node::create();
    bossTimerNode->setPosition(W / 2, H / 2);
    addChild(bossTimerNode, 2);
    bossTimeLabel = ui::createLabel(ui::convertTimeToString(bossTime), 40 * s);
    bossTimeLabel->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(bossTimeLabel);  // white on the sky
    bossTimeLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    bossTimeLabel->setPosition(0, safeHeight / 2 - 80 * s);
    bossTimeLabel->setName("bossTime");
    bossTimerNode->addChild(bossTimeLabel);
    if (fightButton) fightButton->setVisible(false);
    if (leaveButton) leaveButton->setVisible(true);
    schedule([this](float dt) { updateBossTime(dt); }, 1.0f, kBossTime);
}

void ZoneNode::updateBossTime(float) {
    const int r = bossTime;
    bossTime = r - 1;
    if (r <= 0) {
        loadBossLoose();
        return;
    }
    if (bossTimeLabel) bossTimeLabel->setString(ui::convertTimeToString(r - 1));
}

void ZoneNode::loadBossLoose() {
    unschedule(kBossTime);
    if (bossTimerNode) {
        bossTimerNode->removeFromParentAndCleanup(true);
        bossTimerNode = nullptr;
        bossTimeLabel = nullptr;
    }
    if (fightButton) fightButton->setVisible(true);
    if (leaveButton) leaveButton->setVisible(false);
    bossMode = false;
    opponentIndex -= 1;
    DBZone::updateOpponentIndex(opponentIndex);
    updateZoneFinal();
}

void ZoneNode::fightCallBack(engine::Ref*) {
    // Only from the farmed opponent, alive: a press while it dies would step
    // past the boss without fighting it.
    const int n = int(zone->opponentList->size());
    if (bossMode || opponentIndex != n - 2 || opponentState != kOpponentAlive || isZero(hitPoints)) return;
    if (fightButton) fightButton->setVisible(false);
    if (leaveButton) leaveButton->setVisible(true);
    bossMode = true;
    opponentIndex += 1;
    DBZone::updateOpponentIndex(opponentIndex);
    updateZoneFinal();
}

void ZoneNode::leaveUsCallBack(engine::Ref*) {
    // A boss already defeated (dying) is won; leaving then would undo the win.
    if (!isBossFightRunning() || !isBossOpponent() || opponentState != kOpponentAlive) return;
    loadBossLoose();
}

void ZoneNode::bossTimeReset() {
    unschedule(kBossTime);
    if (bossTimerNode) {
        bossTimerNode->removeFromParentAndCleanup(true);
        bossTimerNode = nullptr;
        bossTimeLabel = nullptr;
    }
    if (fightButton) fightButton->setVisible(false);
    if (leaveButton) leaveButton->setVisible(false);
}

// ---------------------------------------------------------------- clock and state

void ZoneNode::startLastTimePlay() {
    auto write = [](float) {
        // Never back: while the clock is behind the stored time, it stays.
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        const int64_t last = settings->getInteger64ForKey(SettingsKeys::LastTimePlay, 0);
        settings->setInteger64ForKey(SettingsKeys::LastTimePlay, stored::forwardStamp(last, GameApp::getTime()));
    };
    write(0);
    schedule(write, 20.0f, kLastTimePlay);
}

std::string ZoneNode::getStateName() const {
    if (!gameStarted) return "idle";
    if (opponentState == kOpponentDying) return "dying";
    if (isBossFightRunning()) return "boss";
    if (!bossMode) return "farming";
    return "fighting";
}

engine::Node* ZoneNode::heroNode() { return hero; }
engine::Node* ZoneNode::opponentNode() { return opponent; }

BigNumber ZoneNode::offlineEarningFor(int64_t seconds) {
    return OfflineReplay::total(OfflineReplay::fromBattle(*this, seconds));
}
