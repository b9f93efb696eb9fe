#pragma once
// The battle: the hero fights the opponents of the current zone on a
// scrolling stage. This node is the battle's canvas and composes its parts,
// each with one job and its own state:
//   FightFlow        the fight's flow (taps, DPS, kills, the boss, zone changes)
//   BattlePosition   the zone, the opponent fought, boss or farming
//   BattleStage      background and the scrolling staircase of stage tiles
//   BattleCast       the hero, the opponent and the next opponent
//   ZoneProgressBar, CoinPlate, HitPointBar   the readouts
//   BossControls     the fight and leave buttons and the boss countdown
//   FloatingNumbers  the damage numbers and the prestige reward
//   BattleBoosts     auto tapper, magnet, double coins
//   BattleInput      the touch listener; PlayTimeStamp the "LastTimePlay" stamp
// The operations below are the battle's face for the HUD, the panels (through
// ui::BattleActions), the top floor, tools and tests; each hands the work to
// its part.
#include <string>

#include "battle/BattleBars.h"
#include "battle/BattleBoosts.h"
#include "battle/BattleCast.h"
#include "battle/BattleInput.h"
#include "battle/BattlePosition.h"
#include "battle/BattleStage.h"
#include "battle/BattleView.h"
#include "battle/BossControls.h"
#include "battle/FightFlow.h"
#include "battle/FloatingNumbers.h"
#include "battle/OfflineReplay.h"
#include "engine/Node.h"
#include "engine/Signal.h"
#include "numbers/BigNumber.h"
#include "ui/ScreenContext.h"

class ZoneNode : public engine::Node, public ui::BattleActions {
public:
    static constexpr int kOpponentAlive = BattleCast::kOpponentAlive, kOpponentDying = BattleCast::kOpponentDying;
    static constexpr int kCriticalTaps = Fight::kCriticalTaps;
    static constexpr int kCriticalWindowSeconds = Fight::kCriticalWindowSeconds;

    // (The game scene, with the HUD over the battle, is built by the top floor.)
    static ZoneNode* create(const ui::ScreenContext& ctx);
    bool init() override;
    const char* getKind() const override { return "ZoneNode"; }

    // The battle the wallet's hooks reach: the newest, while it is in the scene.
    static ZoneNode* newest();

    // Emitted when the node leaves the scene or goes (the top floor then
    // forgets it as the game's battle).
    engine::Signal<> leaving;

    // Starts the fight: opponents on stage, skill bar, DPS tick, tap listener.
    void startGame() { flow_.startGame(); }
    // True for the battle node the game shows (the context's battle).
    bool isGameBattle() const;
    bool isGameStarted() const { return flow_.isGameStarted(); }

    BigNumber getTapDamageValue() const { return flow_.getTapDamageValue(); }
    BigNumber getDPSValue() const { return flow_.getDPSValue(); }
    BigNumber getEarnResource() const { return flow_.getEarnResource(); }
    // Boss fight length in seconds.
    int getBossTime() const { return Fight::bossTime(); }

    void resetZoneData() { flow_.resetZoneData(); }
    void showSavedPosition() { flow_.showSavedPosition(); }
    void reloadStage() { flow_.reloadStage(); }
    void startLastTimePlay() { playTime_.startLastTimePlay(); }
    void updateScoreBar() { coins_.updateScoreBar(); }

    // --- player input. A touch anywhere on the battle comes here; tools and
    // tests may call these directly.
    void tapOnBattle() { flow_.tapOnBattle(); }
    void fightCallBack(engine::Ref* sender) { flow_.fightCallBack(sender); }
    void leaveUsCallBack(engine::Ref* sender) { flow_.leaveUsCallBack(sender); }

    // --- timed boosts
    void loadAutoTapper() { boosts_.loadAutoTapper(); }
    void loadMagnet() { boosts_.loadMagnet(); }
    void setAutoTapper() { boosts_.setAutoTapper(); }
    void setMagnet() { boosts_.setMagnet(); }
    bool isAutoTapperRunning() const { return boosts_.autoTapper().isRunning(); }
    bool isMagnetRunning() const { return boosts_.magnet().isRunning(); }

    // --- what the battle shows, for the HUD, the bot and the dump
    int getZoneId() const { return position_.zone->zoneId; }
    int getOpponentIndex() const { return position_.opponentIndex; }
    int getOpponentCount() const { return position_.opponentCount(); }
    bool isBossOpponent() const { return position_.isBossOpponent(); }
    bool isBossMode() const { return position_.bossMode; }
    bool isBossFightRunning() const { return flow_.isBossFightRunning(); }
    int getBossTimeLeft() const { return boss_.timeLeft(); }
    const BigNumber& getHitPoints() const { return flow_.hitPoints(); }
    const BigNumber& getMaxHitPoints() const { return flow_.maxHitPoints(); }
    bool isTapReady() const { return flow_.isTapReady(); }
    bool isDamageAllowed() const { return flow_.isDamageAllowed(); }
    bool isAttackInProgress() const { return flow_.isAttackInProgress(); }
    int getOpponentState() const { return cast_.opponentState(); }
    SpineObject* getHero() const { return cast_.hero(); }
    SpineObject* getOpponent() const { return cast_.opponent(); }
    engine::MenuItem* getFightButton() const { return boss_.fightButton(); }
    std::string getStateName() const { return flow_.getStateName(); }
    // The time away replayed from the battle as it stands (its zone, DPS, reward and boss time).
    OfflineReplay::Input offlineReplayInput(int64_t elapsedSeconds) const;

    // --- the parts, for tests and tools that look inside
    const FightFlow& flow() const { return flow_; }
    const BattleStage& stage() const { return stage_; }
    const BattleCast& cast() const { return cast_; }
    const BattlePosition& position() const { return position_; }
    const ZoneProgressBar& progressBar() const { return progress_; }
    const CoinPlate& coinPlate() const { return coins_; }
    const HitPointBar& hitPointBar() const { return hpBar_; }
    const BossControls& bossControls() const { return boss_; }
    const FloatingNumbers& floatingNumbers() const { return numbers_; }
    const BattleBoosts& boosts() const { return boosts_; }
    BattleStage& stage() { return stage_; }

    void removeFromParentAndCleanup(bool cleanup) override;

protected:
    explicit ZoneNode(const ui::ScreenContext& ctx);
    ~ZoneNode() override;

    BattleView view_;
    BattlePosition position_;
    BattleStage stage_{view_};
    BattleCast cast_{view_, position_, stage_};
    ZoneProgressBar progress_{view_};
    CoinPlate coins_{view_};
    HitPointBar hpBar_{view_};
    BossControls boss_{view_};
    FloatingNumbers numbers_{view_};
    BattleBoosts boosts_{view_};
    BattleInput input_{view_};
    PlayTimeStamp playTime_{view_};
    FightFlow flow_{view_, BattleParts{position_, stage_, cast_, progress_, coins_, hpBar_, boss_, numbers_, boosts_,
                                       input_, playTime_}};

public:
    // What the panels may ask of the battle (ui::BattleActions), each handed to its part.
    engine::Node* effectLayer() override { return this; }
    engine::Node* heroNode() override;
    engine::Node* opponentNode() override;
    void setDoubleCoinsFor5Min() override { boosts_.setDoubleCoinsFor5Min(); }
    BigNumber offlineCoins(int64_t elapsedSeconds) override;
};
