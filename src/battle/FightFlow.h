#pragma once
// The fight's flow: a tap makes the hero attack once (the damage lands when
// the attack animation ends); the heroes' DPS is dealt every second. After
// the regular opponents of a zone comes the boss, fought against a
// countdown; a lost boss sends the player back to the opponent before it,
// which can be farmed until the player fights the boss again. It moves the
// position, keeps the opponent's hit points and whether a tap is taken, and
// tells the other parts of the battle what to show.
#include <string>

#include "battle/BattleBars.h"
#include "battle/BattleBoosts.h"
#include "battle/BattleCast.h"
#include "battle/BattleInput.h"
#include "battle/BattlePosition.h"
#include "battle/BattleStage.h"
#include "battle/BattleView.h"
#include "battle/BossControls.h"
#include "battle/Fight.h"
#include "battle/FloatingNumbers.h"
#include "numbers/BigNumber.h"

// The parts the flow directs, all owned by the battle node.
struct BattleParts {
    BattlePosition& position;
    BattleStage& stage;
    BattleCast& cast;
    ZoneProgressBar& progress;
    CoinPlate& coins;
    HitPointBar& hitPointBar;
    BossControls& boss;
    FloatingNumbers& numbers;
    BattleBoosts& boosts;
    BattleInput& input;
    PlayTimeStamp& playTime;
};

class FightFlow {
public:
    enum class DamageKind { Tap, DPS };

    FightFlow(const BattleView& view, const BattleParts& parts);

    // The stored position, repaired where it points past a zone, and the
    // stage built for it (the fight itself starts with startGame).
    void load();
    // Opponents on stage, skill bar, DPS tick, tap listener.
    void startGame();
    bool isGameStarted() const { return gameStarted_; }

    // Damage with the battle's situational bonuses (critical hit, boss, auto tapper).
    BigNumber getTapDamageValue() const;
    BigNumber getDPSValue() const;
    // Coins for the opponent just defeated (the index already points past it).
    BigNumber getEarnResource() const;

    void setIdleAnimationIndex();
    void tapOnBattle();
    void setMinusHealth(DamageKind kind);
    void fightCallBack(engine::Ref* sender);
    void leaveUsCallBack(engine::Ref* sender);
    // Back to zone 1 (prestige reset); the caller then reloads the stage.
    void resetZoneData();
    // The fight at the zone and opponent the save holds, the opponent whole
    // (after a change that could not be saved; one dying finishes first).
    void showSavedPosition();
    void reloadStage();

    const BigNumber& hitPoints() const { return hitPoints_; }
    const BigNumber& maxHitPoints() const { return maxHitPoints_; }
    bool isTapReady() const { return tapReady_; }
    bool isDamageAllowed() const { return damageAllowed_; }
    bool isAttackInProgress() const { return attackInProgress_; }
    const Fight& fight() const { return fight_; }
    bool isBossFightRunning() const { return parts_.boss.isCountdownRunning(); }
    // One word for the fight's phase: "idle" (not started), "fighting",
    // "boss" (countdown running), "farming" (after a lost boss), "dying".
    std::string getStateName() const;

private:
    void animationComplete(SpineObject* skeleton);
    void loadOpponentHealth();
    void updateOpponentHealth();
    void updateZone();
    void updateZoneFinal();
    // The zone and opponent 0 with the completed zone's achievement, as one
    // change; false when it could not be saved.
    bool updateZoneData(int zoneId);
    // After a boss: the next zone, or the saved position when the move could not be saved.
    void moveToNextZone();
    // The zone or opponent shown is not the one saved.
    bool savedPositionDiffers() const;
    void completeReloadStage();
    void updateDPS(float dt);
    void updateCriticalWindow(float dt);
    void loadBossTime();
    void loadBossLoose();
    void bossTimeReset();
    // Where the stored position points past the end of a zone (the process
    // died between a boss kill and the zone change), the next zone.
    void repairStoredPosition();
    // The situational bonuses that apply to a hit now.
    Fight::Situation situation() const;
    void ready() { tapReady_ = damageAllowed_ = true; }

    const BattleView& view_;
    BattleParts parts_;
    BigNumber maxHitPoints_;
    BigNumber hitPoints_;
    bool tapReady_ = false;
    bool damageAllowed_ = false;
    bool attackInProgress_ = false;
    bool gameStarted_ = false;
    bool savedPositionPending_ = false;  // showSavedPosition once the dying opponent has fallen
    int tapAnimationIndex_ = 1;
    Fight fight_;  // the critical-hit counter and the node-free rules
    int dpsSoundIndex_ = 1;
};
