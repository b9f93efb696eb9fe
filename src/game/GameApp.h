#pragma once
// The one application object: start-up, lifecycle, the shared values every
// screen reads (window, safe area, UI scale, the two database connections,
// the loaded catalogue lists) and the small helpers used everywhere.
#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Types.h"
#include "numbers/BigNumber.h"
#include "ui/ScreenContext.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class ZoneNode;
class ZoneHud;
class HeroData;
class SkillData;
class SkillButton;
class ArtifactData;
class AchievementData;

// The colour, depth and stencil bits the game asks of the drawing context.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    bool multisampling = false;
};

class GameApp : public engine::Application {
    // First, so that the views below it are bound to a built object.
    GameData data_;

public:
    // The scene the launch runs first; the top floor, which knows the intro
    // screen, hands it in when the engine's factory makes the game.
    using FirstScene = std::function<engine::Scene*()>;
    explicit GameApp(FirstScene firstScene = nullptr);
    ~GameApp() override;

    // The one instance; set during launch, not in the constructor.
    static GameApp* sharedApplication();

    // Lifecycle, called by the engine.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Start-up steps. Each may run more than once in a launch (the intro
    // screen repeats the load); a repeat leaves the same state as one run.
    void initVariable();
    void loadAllData();
    void initUserDefaults();
    void addNewUser();
    void addDefaultObject();

    // The database copies and connections.
    void createEditableCopyOfDatabaseBinaryIfNeeded();
    void createEditableCopyOfDatabaseIfNeeded();
    void updateDBSchema();
    static int getAppVersion(const std::string& text);

    sqlite3* getCatalogueDatabase();
    sqlite3* getPlayerDatabase();

    // Helpers.
    // Wall-clock seconds since the Unix epoch, in 64 bits (past 2038 too).
    static int64_t getTime();
    static std::tm getCurrentDateAndTime();
    static std::string getCurrentDate();
    static std::string formatDate(
        const std::tm& local);  // "2024-03-07" from a calendar time as getCurrentDateAndTime gives it
    static std::vector<std::string> componentSeparatedByString(const std::string& text, const std::string& separator);
    static std::vector<std::string> componentSeparatedByWord(const std::string& text, const std::string& separator);
    static std::string convertCharPointerToString(const char* chars);
    static std::string convertCharPointerToString(const unsigned char* chars);  // sqlite3_column_text
    static bool isContainObject(engine::Node* parent, engine::Node* node);
    static void playBackgroundMusic();
    static void stopBackgroundMusic();
    static bool isTestMode();

    // The UI scale factor for a portrait window of width x height pixels.
    static float scaleForWindowSize(float width, float height);
    // The version text of the running build ("1.0.0").
    static std::string versionText();
    // What initGLContextAttrs() asked for; the window reads it when it makes its context.
    static const GLContextAttrs& glContextAttrs();

    // The data floor's shared state that this game owns and hands down.
    GameData& gameData() { return data_; }

    // What every screen node is handed at create(); its frame is set by
    // initVariable(). The battle node fills the battle slot while it lives.
    const ui::ScreenContext& screenContext() const { return screen_; }
    ui::Navigator& navigator() { return navigator_; }
    void setBattleActions(ui::BattleActions* battle) { battleActions_ = battle; }

    // Members, in the order the rest of the game knows them. The connections,
    // lists and cross-screen values are views of gameData().
    ZoneNode* battleNode = nullptr;
    ZoneHud* hudLayer = nullptr;
    engine::Size windowSize;
    engine::Rect safeArea;
    float scale = 1.0f;
    int lastDBUpdateVersion = 0;
    int appVersion = 0;
    sqlite3*& playerDatabase = data_.playerDatabase;
    sqlite3*& catalogueDatabase = data_.catalogueDatabase;
    int& selectedHeroIndex = data_.selectedHeroIndex;
    int& lastUsedSkillIndex = data_.lastUsedSkillIndex;
    int& unlockedHeroCount = data_.unlockedHeroCount;
    bool& skillDoubling = data_.skillDoubling;
    BigNumber& pendingPrestigeReward = data_.pendingPrestigeReward;
    std::vector<HeroData*>& heroList = data_.heroList;
    std::vector<SkillData*>& skillList = data_.skillList;
    std::vector<ArtifactData*>& artifactList = data_.artifactList;
    std::vector<AchievementData*>& achievementList = data_.achievementList;
    // Why the catalogue copy cannot be played ("the table zone is empty");
    // empty when it can. The game does not start with one that cannot.
    std::string catalogueProblem;

private:
    ui::Navigator navigator_;
    ui::BattleActions* battleActions_ = nullptr;
    ui::ScreenContext screen_;
    FirstScene firstScene_;
    std::string shippedProblem_;  // why the shipped catalogue was not copied at this start
    bool shippedProblemReported_ = false;
    static GameApp* s_sharedApplication;
    // The stored version as this launch found it; the load runs twice a launch
    // and the second run must not take the first run's write for the old version.
    std::string versionFoundAtStart_;
    bool versionRead_ = false;
};
