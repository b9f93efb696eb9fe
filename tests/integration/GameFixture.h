#pragma once
// A launched headless game for integration tests.
//
//   class WalletTest : public GameFixture {};
//   TEST_F(WalletTest, StartsEmpty) {
//       advance(1.0);                         // 60 frames of 1/60 s
//       EXPECT_EQ(queryInt("select count(*) from users"), 1);
//   }
//
// Each test gets a fresh temporary data directory, the built assets
// ($TB_ASSETS), a FakeHost (host->calls(), host->fireOnHostThread(...)), the
// virtual wall clock standing at kStartTime (wall(+3600) moves it without
// frames), seeded randomness and a 720 x 1280 view. SetUp() launches the game
// exactly as the engine does: the application from the registered factory,
// then applicationDidFinishLaunching(). Override beforeLaunch() to prepare the
// data directory or the host first; relaunch() ends the game as a kill would
// and starts it again on the same data directory. battle(), wallet() and
// settings() reach the live game; startBattle() runs frames until the fight
// takes taps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/ProcessState.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/DBResourceInfo.h"
#include "data/DBUserInfo.h"
#include "data/Resources.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ClickerMarket.h"
#include "panels/SkillBar.h"
#include "panels/SkillButton.h"
#include "panels/VorxScoreBar.h"
#include "platform/FakeHost.h"
#include "platform/PlatformHost.h"

namespace gamefixture {

inline constexpr double kStartTime = 1767225600;  // 2026-01-01 00:00:00 UTC

// Launches the registered application on dataDir (ending in '/'), headless;
// assetsDir, when given, is the only asset folder. The caller owns the result.
inline engine::Application* launch(const std::string& dataDir, const std::string& assetsDir = "", int width = 720,
                                   int height = 1280) {
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!assetsDir.empty()) files->setSearchPaths({assetsDir});
    files->setWritablePath(dataDir);
    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Application* app = engine::Application::createRegistered();
    if (app) {
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
    }
    return app;
}

// Starts the game as a fresh process would (after a fork, or in a loop of
// launches): nothing left of an earlier game, a new FakeHost, the virtual wall
// clock at kStartTime. The caller owns the result.
inline engine::Application* launchAsNewProcess(const std::string& dataDir) {
    forgetProcessState();
    PlatformHost::install(std::make_shared<FakeHost>());
    engine::Clock::getInstance()->useVirtualTime(kStartTime);
    return launch(dataDir);
}

// The intro has handed over to the game scene and the fight is on.
inline bool fightOnScreen() {
    GameApp* game = GameApp::sharedApplication();
    ZoneNode* battle = game ? game->battleNode : nullptr;
    return battle && battle->isGameStarted() &&
           battle->getScene() == engine::Director::getInstance()->getRunningScene();
}

// Writes a wallet row straight to an amount in text form ("5000", "1e30"), as
// a save holding it would; the wallet in memory reads it at its next load.
inline void setStoredAmount(int resourceId, const std::string& amount) {
    DBResourceInfo* row = Resources::sharedManager()->getResourceInfo(resourceId);
    const BigNumber v = ClickerCalculation::getValueForText(amount);
    row->amount = v[0];
    row->amountExp = v.size() > 1 ? v[1] : "0";
    row->updateDatabase();
}

// A finger down and up at a world point, as the player taps.
inline void tapAt(const engine::Vec2& point, int finger = 1) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(finger, point);
    dispatcher->dispatchTouchEnded(finger, point);
}

// The whole content of a file ("" when it cannot be read).
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The database the build ships, which start-up copies.
inline std::string builtAsset() {
    const char* dir = std::getenv("TB_ASSETS");
    return std::string(dir ? dir : TB_BUILD_ASSETS) + "/database.sqlite";
}

}  // namespace gamefixture

// The buttons of the market's skill bar (none before the bar is built).
inline std::vector<SkillButton*> skillBarButtons() {
    const SkillBar* bar = SkillBar::current();
    return bar ? bar->buttons() : std::vector<SkillButton*>{};
}

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kStartTime = gamefixture::kStartTime;

    void SetUp() override {
        char pattern[] = "/tmp/tapbattle-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataDir = std::string(pattern) + "/";
        host = std::make_shared<FakeHost>();
        PlatformHost::install(host);
        engine::Clock::getInstance()->useVirtualTime(kStartTime);
        engine::Random::getInstance()->seed(1);
        beforeLaunch();
        if (tutorialDone) finishTutorialBeforeLaunch();
        start();
    }

    void TearDown() override {
        stop();
        PlatformHost::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Runs before the first launch of each test.
    virtual void beforeLaunch() {}

    // Ends the game as a kill would (nothing is saved on the way out) and
    // launches it again on the same data directory.
    void relaunch() {
        stop();
        start();
    }

    // Frames of 1/60 s for this many seconds.
    void advance(double seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames)
            engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Runs frames until the condition holds or the time is up; true when it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds) {
        for (int frames = int(maxSeconds * 60); frames > 0; --frames) {
            if (condition()) return true;
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
        return condition();
    }
    // Moves the wall clock without running frames.
    void wall(double seconds) { engine::Clock::getInstance()->advance(seconds); }

    GameApp* game() const { return GameApp::sharedApplication(); }
    engine::Scene* runningScene() const { return engine::Director::getInstance()->getRunningScene(); }
    ZoneNode* battle() const { return game()->battleNode; }
    static std::vector<SkillButton*> skillButtons() { return skillBarButtons(); }
    Resources* wallet() const { return Resources::sharedManager(); }
    engine::UserDefault* settings() const { return engine::UserDefault::getInstance(); }

    // Frames until the fight is on screen and takes taps.
    void startBattle() {
        ASSERT_TRUE(runUntil([&] { return gamefixture::fightOnScreen() && battle()->isTapReady(); }, 3.0))
            << "the fight did not start";
    }

    // One integer from the player database (-1 when the query gives no row).
    int queryInt(const char* sql) const { return queryIntOn(game()->getPlayerDatabase(), sql); }
    static int queryIntOn(sqlite3* db, const char* sql) {
        sqlite3_stmt* st = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return value;
    }

    // Most tests play a game whose first-run tutorial is over (its goals hold
    // the market's tabs shut); a test of the tutorial clears this in its constructor.
    bool tutorialDone = true;

    std::string dataDir;
    std::string assetsDir;  // "" = the built assets; else the only asset folder (set before a launch)
    int windowWidth = 720, windowHeight = 1280;  // the view of the next launch
    std::shared_ptr<FakeHost> host;

private:
    void finishTutorialBeforeLaunch() {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        engine::UserDefault::destroyInstance();
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        if (!settings->hasKey("GoalTutorialIndex")) settings->setIntegerForKey("GoalTutorialIndex", 2);
        engine::UserDefault::destroyInstance();
    }
    void start() { app_.reset(gamefixture::launch(dataDir, assetsDir, windowWidth, windowHeight)); }
    void stop() {
        forgetProcessState();
        app_.reset();
    }

    std::unique_ptr<engine::Application> app_;
};
