#include "battle/FightFlow.h"

#include <algorithm>

#include "battle/CollectResource.h"
#include "battle/SpineObject.h"
#include "data/AchievementData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/GameData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

const char* const kDpsTick = "dpsTick";
const char* const kCriticalWindow = "criticalWindow";
const char* const kAttackRelease = "attackRelease";
const char* const kZoneRetry = "zoneRetry";

bool isZero(const BigNumber& v) { return CC::isNumberZero(v); }

void playEffect(const std::string& file) { engine::AudioEngine::getInstance()->playEffect(AssetPaths::Sound + file); }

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

FightFlow::FightFlow(const BattleView& view, const BattleParts& parts) : view_(view), parts_(parts) {
    parts_.cast.onAnimationComplete = [this](SpineObject* skeleton) { animationComplete(skeleton); };
    parts_.cast.onReady = [this] { ready(); };
    parts_.boss.onFight = [this](engine::Ref* sender) { fightCallBack(sender); };
    parts_.boss.onLeave = [this](engine::Ref* sender) { leaveUsCallBack(sender); };
    parts_.boss.onTimeOut = [this] { loadBossLoose(); };
    parts_.boosts.onAutoTap = [this] { setMinusHealth(DamageKind::Tap); };
    parts_.input.onTap = [this](engine::Touch*) { tapOnBattle(); };
    parts_.input.opponentArea = [this] { return parts_.cast.opponentBox(); };
    fight_.reset();
}

bool storedBaseDpsIsZero(Resources* wallet) { return isZero(wallet->storedAmount(resource::kDps)); }

void FightFlow::load() {
    BattlePosition& position = parts_.position;
    DBZone::loadAllData();
    repairStoredPosition();
    position.loadZone(DBZone::getZoneId());
    position.opponentIndex = DBZone::getOpponentIndex();
}

void FightFlow::repairStoredPosition() {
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

// ---------------------------------------------------------------- start

void FightFlow::startGame() {
    if (gameStarted_) return;
    gameStarted_ = true;

    parts_.position.opponentIndex = DBZone::getOpponentIndex();
    parts_.cast.loadOpponent();
    parts_.cast.loadNextOpponent();
    loadOpponentHealth();
    parts_.boss.loadFightLeaveUs();

    view_.ctx.nav->battleStarted.emit();

    // A boss fight in progress at the last exit starts again with a full countdown.
    if (parts_.position.isBossOpponent()) loadBossTime();

    view_.host->schedule([this](float dt) { updateDPS(dt); }, 1.0f, kDpsTick);
    parts_.input.start();
    ready();
}

// ---------------------------------------------------------------- damage values

Fight::Situation FightFlow::situation() const {
    Fight::Situation now;
    now.critical = fight_.isCriticalTap();
    now.bossOpponent = parts_.position.isBossOpponent();
    now.autoTapperRunning = parts_.boosts.autoTapper().isRunning();
    return now;
}

BigNumber FightFlow::getTapDamageValue() const {
    return Fight::tapDamage(view_.ctx.wallet->getTapDamageValue(), situation());
}

BigNumber FightFlow::getDPSValue() const { return Fight::dpsDamage(view_.ctx.wallet->getDpsValue(), situation()); }

BigNumber FightFlow::getEarnResource() const {
    const BattlePosition& position = parts_.position;
    Fight::Kill kill;
    kill.zoneId = position.zone->zoneId;
    kill.opponentIndex = position.opponentIndex;
    kill.opponentCount = position.opponentCount();
    kill.bossMode = position.bossMode;
    kill.opponentId = parts_.cast.currentOpponentId();
    kill.magnetRunning = parts_.boosts.magnet().isRunning();
    kill.doubleCoinsRunning = parts_.boosts.doubleCoins().isRunning();
    return Fight::reward(kill);
}

void FightFlow::setIdleAnimationIndex() { parts_.cast.setIdleLevel(Fight::idleLevel(getDPSValue())); }

// ---------------------------------------------------------------- animations

void FightFlow::animationComplete(SpineObject* skeleton) {
    BattleCast& cast = parts_.cast;
    if (skeleton == nullptr) return;
    if (skeleton == cast.hero()) {
        switch (cast.heroState()) {
            case BattleCast::kHeroIdle:
                cast.startHeroAnimation();
                break;
            case BattleCast::kHeroRunning:
                cast.heroIdle();
                cast.startHeroAnimation();
                break;
            case BattleCast::kHeroAttacking:
                // The hero is idle again before the hit lands, so a kill's run is not undone.
                cast.heroIdle();
                attackInProgress_ = false;
                setMinusHealth(DamageKind::Tap);
                cast.startHeroAnimation();
                break;
            default:
                break;
        }
        return;
    }
    if (skeleton == cast.opponent()) {
        if (cast.opponentState() == BattleCast::kOpponentDying && savedPositionPending_) {
            savedPositionPending_ = false;
            if (savedPositionDiffers()) {
                cast.setOpponentState(0);
                showSavedPosition();
            } else {
                updateZoneFinal();
            }
        } else if (cast.opponentState() == BattleCast::kOpponentDying) {
            updateZoneFinal();
        } else if (cast.opponentState() == BattleCast::kOpponentAlive) {
            cast.opponentHit(storedBaseDpsIsZero(view_.ctx.wallet));
        }
    }
}

// ---------------------------------------------------------------- taps and damage

void FightFlow::tapOnBattle() {
    if (!tapReady_) return;
    engine::Node* host = view_.host;

    if (fight_.countTap()) host->schedule([this](float dt) { updateCriticalWindow(dt); }, 1.0f, kCriticalWindow);

    if (isZero(hitPoints_) || attackInProgress_) return;

    tapReady_ = false;
    attackInProgress_ = true;

    view_.ctx.nav->heroAttacked.emit();

    parts_.cast.heroAttacks(tapAnimationIndex_);
    auto* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    playEffect("hit-" + std::to_string(tapAnimationIndex_) + ".mp3");
    parts_.cast.opponentTakesTap();

    AchievementData::checkGoalCompletion(achievementKind::kTaps, "0", "1");

    tapAnimationIndex_ = tapAnimationIndex_ >= 10 ? 1 : tapAnimationIndex_ + 1;

    // A hero whose animation never ends is released after 5 seconds.
    host->scheduleOnce(
        [this](float) {
            attackInProgress_ = false;
            tapAnimationIndex_ = 1;
            // The tap that started this attack is over; a stuck hero must not block the next.
            if (!tapReady_ && parts_.cast.opponentState() == BattleCast::kOpponentAlive && !isZero(hitPoints_))
                tapReady_ = true;
        },
        5.0f, kAttackRelease);
}

void FightFlow::updateCriticalWindow(float) {
    if (fight_.tickCriticalWindow()) view_.host->unschedule(kCriticalWindow);
}

void FightFlow::updateDPS(float) {
    setMinusHealth(DamageKind::DPS);
    if (!storedBaseDpsIsZero(view_.ctx.wallet)) {
        playEffect("dps-" + std::to_string(dpsSoundIndex_) + ".mp3");
        dpsSoundIndex_ = dpsSoundIndex_ == 1 ? 2 : 1;
        setMinusHealth(DamageKind::DPS);
    }
}

void FightFlow::setMinusHealth(DamageKind kind) {
    if (!damageAllowed_) return;
    const BigNumber damage = kind == DamageKind::DPS ? getDPSValue() : getTapDamageValue();
    if (isZero(damage)) return;

    Fight::takeDamage(hitPoints_, damage);

    parts_.numbers.showDamage(CC::getAbbreviationForValue(damage));

    updateOpponentHealth();
    damageAllowed_ = false;

    BattlePosition& position = parts_.position;
    if (isZero(hitPoints_)) {
        // The move past the defeated opponent, its reward and the tutorial's
        // step land together or not at all: a kill in between must neither
        // lose the coins nor pay them a second time on the next start.
        SaveTransaction kill;
        if (kind == DamageKind::Tap && position.zone->zoneId == 1 && position.opponentIndex == 0)
            view_.ctx.nav->goalProgress.emit(goal::kTapOnScreen, 1);
        // A defeated boss is won: its countdown must not run out during the death animation.
        if (position.isBossOpponent()) parts_.boss.stopAtWin();
        tapAnimationIndex_ = 1;
        position.opponentIndex += 1;
        DBZone::updateOpponentIndex(position.opponentIndex, kill);
        updateZone();
        kill.commit();
    } else {
        ready();
    }
}

void FightFlow::loadOpponentHealth() {
    const BattlePosition& position = parts_.position;
    maxHitPoints_ = DBZone::getZoneHp(position.zone->zoneId, position.opponentIndex, position.isBossOpponent());
    hitPoints_ = maxHitPoints_;
    parts_.hitPointBar.load(hitPoints_);
}

void FightFlow::updateOpponentHealth() { parts_.hitPointBar.update(hitPoints_, maxHitPoints_); }

// ---------------------------------------------------------------- rewards and zone flow

void FightFlow::updateZone() {
    Resources* wallet = view_.ctx.wallet;
    const BigNumber reward = getEarnResource();
    wallet->addResource(resource::kCoins, reward);

    if (auto* burst =
            CollectResource::create(view_.ctx, engine::Vec2(view_.W / 2 - view_.px(20), view_.H / 2 + view_.px(80))))
        view_.host->addChild(burst, 100);
    playEffect("coin.mp3");

    const BigNumber coins = wallet->amountOfResource(resource::kCoins);
    AchievementData::checkGoalCompletion(achievementKind::kCoins, "0", CC::getTextForValue(coins));

    const BattlePosition& position = parts_.position;
    const int n = position.opponentCount();
    if (position.bossMode) {
        AchievementData::checkGoalCompletion(achievementKind::kKills, "0", "1");
        if (position.opponentIndex == n - 1)
            AchievementData::checkGoalCompletion(achievementKind::kBossFights, "0", "1");
    }

    parts_.cast.opponentDies();
    if (!parts_.cast.opponent()) updateZoneFinal();
}

void FightFlow::updateZoneFinal() {
    BattlePosition& position = parts_.position;
    const int b = position.opponentCount() - 1;
    parts_.cast.setOpponentState(0);

    switch (Fight::afterKill(position.opponentIndex, b + 1, position.bossMode)) {
        case Fight::Next::Opponent:
            loadOpponentHealth();
            break;
        case Fight::Next::FarmAgain:
            position.opponentIndex = b - 1;
            DBZone::updateOpponentIndex(position.opponentIndex);
            parts_.stage.forgetStep();
            parts_.progress.updateTopInfo(position);
            parts_.cast.nextFighterAnimation(false);
            loadOpponentHealth();
            ready();
            return;
        case Fight::Next::Boss:
            loadOpponentHealth();
            loadBossTime();
            break;
        case Fight::Next::Zone:
            moveToNextZone();
            return;
    }
    parts_.stage.updateStageLocation();
    parts_.progress.updateTopInfo(position);
    parts_.cast.nextFighterAnimation(true);
}

void FightFlow::moveToNextZone() {
    bossTimeReset();
    // Not saved: the fight shows the saved position again, and the move is tried every second.
    if (!updateZoneData(DBZone::getZoneId() + 1)) return;
    view_.host->unschedule(kZoneRetry);
    reloadStage();
}

bool FightFlow::updateZoneData(int zoneId) {
    zoneId = stored::clampInt(zoneId, 1, stored::kMaxZoneId);  // past the last zone the player stays in it
    // The new position and the achievement of the completed zone land together.
    SaveTransaction change;
    writeZoneChange(zoneId);
    parts_.position.opponentIndex = 0;
    parts_.position.loadZone(zoneId);
    AchievementData::checkGoalCompletion(achievementKind::kZones, "0", std::to_string(zoneId - 1));
    return change.commit();
}

void FightFlow::reloadStage() {
    parts_.position.opponentIndex = 0;
    DBZone::updateOpponentIndex(0);
    if (parts_.position.zone->zoneStage == parts_.stage.image()) {
        completeReloadStage();
        return;
    }
    // The old stage fades out, the new one is built unseen and fades in. (Opacity
    // cascades to every child here, so a fade must end opaque.)
    view_.host->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                   engine::CallFunc::create([this] { completeReloadStage(); }),
                                                   engine::FadeIn::create(0.5f), nullptr));
}

void FightFlow::completeReloadStage() {
    parts_.stage.loadBackGround(*parts_.position.zone);
    parts_.stage.loadStage(*parts_.position.zone);
    parts_.cast.forgetOpponents();
    parts_.cast.nextFighterAnimation(false);
    loadOpponentHealth();
    parts_.progress.updateTopInfo(parts_.position);
    ready();
    BigNumber& reward = view_.ctx.data->pendingPrestigeReward;
    if (!reward.empty()) {
        parts_.numbers.showPrestigeReward(CC::getAbbreviationForValue(reward));
        reward.clear();
    }
}

bool FightFlow::savedPositionDiffers() const {
    const BattlePosition& position = parts_.position;
    return position.zone->zoneId != DBZone::getZoneId() || position.opponentIndex != DBZone::getOpponentIndex();
}

void FightFlow::showSavedPosition() {
    BattlePosition& position = parts_.position;
    BattleCast& cast = parts_.cast;
    // Another change was undone (a tap's progress, a purchase): the fight,
    // with its hit points and the attack under way, goes on.
    if (!savedPositionDiffers()) return;
    // An opponent that dies of a kill that was not saved finishes its fall
    // first, then stands again whole.
    savedPositionPending_ =
        gameStarted_ && cast.opponent() != nullptr && cast.opponentState() == BattleCast::kOpponentDying;
    if (savedPositionPending_) return;
    const int zoneId = DBZone::getZoneId();
    const bool zoneChanged = position.zone->zoneId != zoneId;
    if (zoneChanged) {
        position.loadZone(zoneId);
        // As a start has it: the new zone's boss is fought, not farmed.
        position.bossMode = true;
    }
    const int count = position.opponentCount();
    const int stored = DBZone::getOpponentIndex();
    if (gameStarted_ && count > 0 && stored >= count) {
        // The boss was beaten and paid, but the move to the next zone was not
        // saved: the fight waits and the move is tried again in a moment (at
        // once it would fail the same way). The boss is not fought again.
        position.opponentIndex = stored;
        tapReady_ = damageAllowed_ = false;
        if (!view_.host->isScheduled(kZoneRetry))
            view_.host->schedule([this](float) { moveToNextZone(); }, 1.0f, kZoneRetry);
        return;
    }
    position.opponentIndex = std::clamp(stored, 0, std::max(count - 1, 0));
    if (!gameStarted_) return;
    cast.setOpponentState(0);
    bossTimeReset();
    if (zoneChanged || !parts_.stage.container()) {
        parts_.stage.loadBackGround(*position.zone);
        parts_.stage.loadStage(*position.zone);
        cast.forgetOpponents();
    }
    cast.nextFighterAnimation(false);
    loadOpponentHealth();
    parts_.progress.updateTopInfo(position);
    parts_.coins.resetScoreBar();
    // The boss fight starts again with a full countdown; the farmed opponent
    // keeps its way back to the boss.
    if (position.isBossOpponent() && position.bossMode) loadBossTime();
    else if (!position.bossMode && position.opponentIndex == count - 2) parts_.boss.showButtons(true, false);
    attackInProgress_ = false;
    ready();
}

void FightFlow::resetZoneData() {
    updateZoneData(1);
    // A new run walks through zone 1 to its boss: a boss lost before the reset
    // must not leave it farming, with the fight button hidden.
    parts_.position.bossMode = true;
    bossTimeReset();
    parts_.cast.startHeroAnimation();
}

// ---------------------------------------------------------------- boss fight

void FightFlow::loadBossTime() { parts_.boss.startCountdown(Fight::bossTime()); }

void FightFlow::loadBossLoose() {
    parts_.boss.stopCountdown();
    parts_.boss.showButtons(true, false);
    BattlePosition& position = parts_.position;
    position.bossMode = false;
    position.opponentIndex -= 1;
    DBZone::updateOpponentIndex(position.opponentIndex);
    updateZoneFinal();
}

void FightFlow::fightCallBack(engine::Ref*) {
    BattlePosition& position = parts_.position;
    // Only from the farmed opponent, alive: a press while it dies would step
    // past the boss without fighting it.
    const int n = position.opponentCount();
    if (position.bossMode || position.opponentIndex != n - 2 ||
        parts_.cast.opponentState() != BattleCast::kOpponentAlive || isZero(hitPoints_))
        return;
    parts_.boss.showButtons(false, true);
    position.bossMode = true;
    position.opponentIndex += 1;
    DBZone::updateOpponentIndex(position.opponentIndex);
    updateZoneFinal();
}

void FightFlow::leaveUsCallBack(engine::Ref*) {
    // A boss already defeated (dying) is won; leaving then would undo the win.
    if (!isBossFightRunning() || !parts_.position.isBossOpponent() ||
        parts_.cast.opponentState() != BattleCast::kOpponentAlive)
        return;
    loadBossLoose();
}

void FightFlow::bossTimeReset() {
    parts_.boss.stopCountdown();
    parts_.boss.showButtons(false, false);
}

std::string FightFlow::getStateName() const {
    if (!gameStarted_) return "idle";
    if (parts_.cast.opponentState() == BattleCast::kOpponentDying) return "dying";
    if (isBossFightRunning()) return "boss";
    if (!parts_.position.bossMode) return "farming";
    return "fighting";
}
