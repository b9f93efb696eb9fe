#pragma once
// The battle: the hero fights the opponents of the current zone on a
// scrolling stage. A tap makes the hero attack once (the damage lands when
// the attack animation ends); the heroes' DPS is dealt every second. After
// the regular opponents of a zone comes the boss, fought against a
// countdown; a lost boss sends the player back to the opponent before it,
// which can be farmed until the player fights the boss again.
//
// The display pieces (background, stage tiles, progress bar, coin plate,
// hit-point bar) and the timed boosts (auto tapper, magnet, double coins)
// belong to this node too; they live in ZoneStage.cpp and ZoneBoosts.cpp.
#include <memory>
#include <string>
#include <vector>

#include "battle/Boost.h"
#include "battle/Fight.h"
#include "data/DBZone.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "numbers/BigNumber.h"
#include "ui/ScreenContext.h"

class SpineObject;
namespace engine {
class EventListenerTouchOneByOne;
class Menu;
}  // namespace engine

class ZoneNode : public engine::Node, public ui::BattleActions {
public:
    enum class DamageKind { Tap, DPS };
    // Hero states and opponent states, as the animation codes that show them.
    static constexpr int kHeroIdle = 1, kHeroAttacking = 6, kHeroRunning = 18;
    static constexpr int kOpponentAlive = 13, kOpponentDying = 14;
    static constexpr int kCriticalTaps = Fight::kCriticalTaps;
    static constexpr int kCriticalWindowSeconds = Fight::kCriticalWindowSeconds;

    // The game scene: this battle node first, the HUD above it at z-order 2.
    static engine::Scene* createScene();
    static ZoneNode* create();
    bool init() override;
    const char* getKind() const override { return "ZoneNode"; }

    // Starts the fight: opponents on stage, skill bar, DPS tick, tap listener.
    void startGame();
    // True for the battle node the game shows (GameApp::battleNode).
    bool isGameBattle() const;
    bool isGameStarted() const { return gameStarted; }

    // Damage with the battle's situational bonuses (critical hit, boss, auto tapper).
    BigNumber getTapDamageValue();
    BigNumber getDPSValue();
    // Coins for the opponent just defeated (the index already points past it).
    BigNumber getEarnResource();
    BigNumber addTotalReward(const BigNumber& a, const BigNumber& b);
    // Boss fight length in seconds.
    int getBossTime();

    void setIdleAnimationIndex();
    void startHeroAnimation();
    // Back to zone 1 (prestige reset); the caller then reloads the stage.
    void resetZoneData();
    // The fight at the zone and opponent the save holds, the opponent whole
    // (after a change that could not be saved; one dying finishes first).
    void showSavedPosition();
    void reloadStage();
    // Writes the wall clock under "LastTimePlay" now and every 20 seconds.
    void startLastTimePlay();
    // Pulses the coin plate and refreshes its amount.
    void updateScoreBar();

    // --- player input. A touch anywhere on the battle comes here; tools and
    // tests may call these directly.
    void tapOnBattle();
    // The boss buttons.
    void fightCallBack(engine::Ref* sender);
    void leaveUsCallBack(engine::Ref* sender);

    // --- timed boosts
    void loadAutoTapper();
    void loadMagnet();
    void loadDoubleCoinsFor5Min();
    void setAutoTapper();
    void setMagnet();
    void setMarchcentDealsPosition();
    int getAutoTapperTime() const { return autoTapper.time(); }
    int getMagnetTime() const { return magnet.time(); }
    int getDoubleCoinsTime() const { return doubleCoins.time(); }
    bool isAutoTapperRunning() const { return autoTapper.isRunning(); }
    bool isMagnetRunning() const { return magnet.isRunning(); }
    bool isDoubleCoinsRunning() const { return doubleCoins.isRunning(); }

    // --- stage display
    void loadBackGround();
    void loadStage();
    void updateStageLocation();
    void resetStageLocation();
    void loadTopInfo();
    void updateTopInfo();
    void loadScoreBar();
    void resetScoreBar();
    void loadOpponentHealth();
    void updateOpponentHealth();
    void setHPProgressBarPercentage();
    void loadHeroSoulAlert();

    // --- what the battle shows, for the HUD, tools and tests
    const DBZone& getZone() const { return *zone; }
    int getZoneId() const { return zone->zoneId; }
    int getOpponentIndex() const { return opponentIndex; }
    int getOpponentCount() const { return int(zone->opponentList->size()); }
    bool isBossOpponent() const;
    bool isBossMode() const { return bossMode; }
    bool isBossFightRunning() const;
    int getBossTimeLeft() const { return bossTime; }
    const BigNumber& getHitPoints() const { return hitPoints; }
    const BigNumber& getMaxHitPoints() const { return maxHitPoints; }
    int getCurrentOpponentId() const { return currentOpponentId; }
    bool isTapReady() const { return tapReady; }
    bool isDamageAllowed() const { return damageAllowed; }
    bool isAttackInProgress() const { return attackInProgress; }
    int getTapCounter() const { return fight.tapCounter(); }
    int getCriticalWindow() const { return fight.criticalWindow(); }
    int getTapAnimationIndex() const { return tapAnimationIndex; }
    int getHeroState() const { return heroState; }
    int getOpponentState() const { return opponentState; }
    int getIdleLevel() const { return idleLevel; }
    bool isStageMoving() const { return stageMoving; }
    SpineObject* getHero() const { return hero; }
    SpineObject* getOpponent() const { return opponent; }
    SpineObject* getNextOpponent() const { return nextOpponent; }
    const std::vector<engine::Label*>& getFloatingLabels() const { return floatingLabels; }
    const std::vector<engine::Sprite*>& getStageTiles() const { return stageTiles; }
    const std::vector<engine::Sprite*>& getActiveMarkers() const { return activeMarkers; }
    const std::vector<engine::Sprite*>& getCompleteMarkers() const { return completeMarkers; }
    engine::MenuItem* getFightButton() const { return fightButton; }
    engine::MenuItem* getLeaveButton() const { return leaveButton; }
    engine::Label* getHitPointLabel() const { return hpLabel; }
    engine::ProgressTimer* getHitPointBar() const { return hpBar; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Label* getBossTimeLabel() const { return bossTimeLabel; }
    // One word for the fight's phase: "idle" (not started), "fighting",
    // "boss" (countdown running), "farming" (after a lost boss), "dying".
    std::string getStateName() const;

    void removeFromParentAndCleanup(bool cleanup) override;

protected:
    ZoneNode();
    ~ZoneNode() override;

    // --- battle flow
    void loadHero();
    void animationComplete(SpineObject* skeleton);
    void loadOpponent();
    void loadNextOpponent();
    void nextFighterAnimation(bool run);
    void setMinusHealth(DamageKind kind);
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
    void loadFightLeaveUs();
    void loadBossTime();
    void updateBossTime(float dt);
    void loadBossLoose();
    void bossTimeReset();
    void showFloatingNumber(const std::string& text, const engine::Color3B& color);
    engine::Vec2 floatingNumberEnd() const;
    // A character's pose box in its container's coordinates.
    static engine::Rect localBox(SpineObject* character);
    // Where the stored position points past the end of a zone (the process
    // died between a boss kill and the zone change), the next zone.
    void repairStoredPosition();

    // --- boosts
    void autoTapperSchudule(float dt);
    void magnetSchudule(float dt);
    void doubleCoinsFor5MinSchudule(float dt);
    void removeAutoTapperIcon();
    void removeMagnetIcon();
    void removeDoubleCoinsBadge();
    // The countdown label of a shown boost, set to its time when that changed.
    void showBoostTime(Boost& boost);
    void placeBoostLabel(Boost& boost);
    static int remainingBoostTime(const char* key, int duration);
    // The situational bonuses that apply to a hit now.
    Fight::Situation situation() const;

    float W = 0, H = 0, s = 1;
    float safeTop = 0, safeHeight = 0;

    std::unique_ptr<DBZone> zone;
    int opponentIndex = 0;
    bool bossMode = true;
    BigNumber maxHitPoints;
    BigNumber hitPoints;
    int currentOpponentId = 0;
    bool tapReady = false;
    bool damageAllowed = false;
    bool attackInProgress = false;
    bool gameStarted = false;
    bool savedPositionPending = false;  // showSavedPosition once the dying opponent has fallen
    int tapAnimationIndex = 1;
    Fight fight;  // the critical-hit counter and the node-free rules
    int heroState = 0;
    int idleLevel = 1;
    int opponentState = 0;
    int dpsSoundIndex = 1;
    bool damageLabelRed = false;
    int bossTime = 0;
    float stageMoveTime = 0.3f;
    float nextOpponentMoveTime = 0.3f;

    engine::Node* heroContainer = nullptr;
    SpineObject* hero = nullptr;
    engine::Node* opponentContainer = nullptr;
    SpineObject* opponent = nullptr;
    engine::Node* nextOpponentContainer = nullptr;
    SpineObject* nextOpponent = nullptr;
    engine::MenuItem* fightButton = nullptr;
    engine::MenuItem* leaveButton = nullptr;
    engine::Menu* fightMenu = nullptr;
    engine::Menu* leaveMenu = nullptr;
    engine::Node* bossTimerNode = nullptr;
    engine::Label* bossTimeLabel = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained while registered

    // Floating damage numbers are reused (hidden between flights) rather than
    // rebuilt for every hit.
    std::vector<engine::Label*> floatingLabels;

    // --- stage display members
    engine::Sprite* background = nullptr;
    engine::Node* stageContainer = nullptr;
    std::vector<engine::Sprite*> stageTiles;
    std::string stageImage;
    float stepX = 0, stepY = 0;
    bool stageMoving = false;
    int movesPending = 0;
    engine::Node* topBarNode = nullptr;
    engine::Label* currentZoneLabel = nullptr;
    engine::Label* nextZoneLabel = nullptr;
    std::vector<engine::Sprite*> activeMarkers;
    std::vector<engine::Sprite*> completeMarkers;
    engine::Sprite* coinPlate = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Node* hpContainer = nullptr;
    engine::Label* hpLabel = nullptr;
    engine::ProgressTimer* hpBar = nullptr;

    // --- boost members (remaining seconds; -1: not running)
    Boost autoTapper{Boost::kAutoTapper};
    SpineObject* autoTapperAnimation = nullptr;
    Boost magnet{Boost::kMagnet};
    Boost doubleCoins{Boost::kDoubleCoins};
    int boostIconCount = 0;

public:
    // --- what the panels may ask of the battle (ui::BattleActions)
    engine::Node* effectLayer() override { return this; }
    engine::Node* heroNode() override;
    engine::Node* opponentNode() override;
    void setDoubleCoinsFor5Min() override;
    bool autoTapperRunning() const override { return isAutoTapperRunning(); }
    bool magnetRunning() const override { return isMagnetRunning(); }
    void showAutoTapper() override { loadAutoTapper(); }
    void showMagnet() override { loadMagnet(); }
    void resetZone() override { resetZoneData(); }
    void reloadZoneStage() override { reloadStage(); }
    BigNumber offlineEarningFor(int64_t seconds) override;
};
