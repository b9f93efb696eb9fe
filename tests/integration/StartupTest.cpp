// Start-up on a data directory: the two database copies, the first-run
// defaults, the repeat of the load by the intro screen, later launches, and
// the intro screen handing over to the game scene.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "data/DBUserInfo.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "platform/DesktopHost.h"
#include "platform/VorxFirebase.h"
#include "platform/VorxFirebaseManager.h"

namespace {

using gamefixture::builtAsset;
using gamefixture::readBytes;

// Every row of every table of a database file, as text: equal dumps mean
// equal contents.
std::string dumpDatabase(sqlite3* db) {
    // Table names are gathered first and that statement is finalized before `st` is used again for
    // the rows. Both queries are ordered, because SQLite promises no row order without it and two
    // dumps of equal data could then differ as text.
    std::string out;
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' order by name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const auto& table : tables) {
        out += "[" + table + "]\n";
        // The quotes let a table name that is also an SQL keyword through. Sorting is by the first
        // column, whatever it is called in that table.
        const std::string sql = "select * from \"" + table + "\" order by 1";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // sqlite3_column_text gives a null pointer for an SQL NULL, which must not be
                // appended to a std::string, so the word NULL stands in. The bar after each value
                // keeps neighbours apart: 1 and 23 give "1|23|", 12 and 3 give "12|3|".
                const unsigned char* text = sqlite3_column_text(st, c);
                out += text ? reinterpret_cast<const char*>(text) : "NULL";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    return out;
}

// Writes the integer, the number and the text of each entry, so a setting that keeps its key but
// changes in just one of these forms still alters the dump.
std::string dumpSettings() {
    std::string out;
    for (const auto& e : engine::UserDefault::getInstance()->entries())
        out += e.key + "=" + std::to_string(e.integer) + "/" + std::to_string(e.number) + "/" + e.text + "\n";
    return out;
}

// Works through a connection of its own, closed before returning, so it can change a file the game
// also has open or one it has never seen. The result is the code of the statement, not of the
// open.
int execOn(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Adds nothing to GameFixture but the suite name. The test bodies begin with the game already
// launched on `dataDir`, which is why the first-start checks need no launch call.
class Startup : public GameFixture {};

TEST_F(Startup, FreshDataDirectoryGetsBothCopiesOneUserAndTheDefaults) {
    const std::string asset = readBytes(builtAsset());
    // With an empty asset the byte comparison below would also pass against an empty copy.
    ASSERT_FALSE(asset.empty());
    EXPECT_EQ(readBytes(dataDir + "BinaryDatabase/database.sqlite"), asset);
    ASSERT_TRUE(std::filesystem::exists(dataDir + "database.sqlite"));

    EXPECT_EQ(queryInt("select count(*) from users"), 1);
    EXPECT_EQ(queryInt("select experience from users"), 0);
    EXPECT_EQ(queryInt("select levelid from users"), 1);
    EXPECT_EQ(queryInt("select visitat from users"), static_cast<int>(kStartTime));
    EXPECT_EQ(queryInt("select visitat_neighbour from users"), static_cast<int>(kStartTime));
    EXPECT_EQ(queryInt("select landid from users"), 1);
    EXPECT_EQ(queryInt("select max_population from users"), 5);
    // One query covers five columns: the count is 1 only if the single user row holds the text '0'
    // in all of them.
    EXPECT_EQ(queryInt("select count(*) from users where uext2='0' and uext3='0' and uext4='0' "
                       "and uext5='0' and uext6='0'"),
              1);

    // Every wallet row at its default amount.
    EXPECT_EQ(queryInt("select count(*) from resources"), 7);
    // The case expression gives the expected amount per row: '1' for resource 102, '150' for 106
    // and '0' for the rest. Since the table has 7 rows, a count of 7 means that none deviates; one
    // wrong amount would give 6.
    EXPECT_EQ(queryInt("select count(*) from resources where amount_exp='0' and amount = case resourceid "
                       "when 102 then '1' when 106 then '150' else '0' end"),
              7);

    auto* settings = engine::UserDefault::getInstance();
    EXPECT_FLOAT_EQ(settings->getFloatForKey("EffectsVolume", 0), 1.0f);
    EXPECT_FLOAT_EQ(settings->getFloatForKey("BgVolume", 0), 1.0f);
    EXPECT_EQ(settings->getIntegerForKey("artifact_slot_number", 0), 4);
    EXPECT_EQ(settings->getStringForKey("lastDBUpdateVersion", ""), TB_VERSION_TEXT);

    // This field holds the version found before the load, while the stored setting checked above
    // already names the running version.
    EXPECT_EQ(game()->lastDBUpdateVersion, 100);  // the "0.1" a fresh install reads
    EXPECT_EQ(game()->appVersion, GameApp::getAppVersion(TB_VERSION_TEXT));
    EXPECT_FLOAT_EQ(game()->scale, 1.125f);  // 720 x 1280
    EXPECT_EQ(game()->windowSize, engine::Size(720, 1280));
    EXPECT_EQ(game()->lastUsedSkillIndex, -1);
    EXPECT_FALSE(game()->skillDoubling);
    EXPECT_TRUE(game()->pendingPrestigeReward.empty());
    EXPECT_NE(game()->getCatalogueDatabase(), nullptr);
    EXPECT_NE(game()->getPlayerDatabase(), nullptr);
}

TEST_F(Startup, AnalyticsStartBeforeTheStartEvent) {
    const auto calls = host->calls();
    // Gives the position of the first matching call, or calls.size() when there is none. An
    // initialisation call that never happened therefore gets the largest index and fails the
    // comparison in which it stands on the left.
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    // The start event must be present before its position is used as a bound; otherwise its index
    // would be calls.size() and the initialisation calls would pass as earlier than an event that
    // was never sent.
    ASSERT_LT(at("logAnalyticEvent(GameApp,0,0,1)"), static_cast<long>(calls.size()));
    EXPECT_LT(at("initFireAnalytics"), at("initGoogleAnalytics"));
    EXPECT_LT(at("initGoogleAnalytics"), at("initRemoteConfig"));
    EXPECT_LT(at("initRemoteConfig"), at("logAnalyticEvent(GameApp,0,0,1)"));
    EXPECT_LT(at("logAnalyticEvent(GameApp,0,0,1)"), at("sendGoogleAnalyticsEvent(GameApp,0,0,1)"));
}

TEST_F(Startup, AnotherLoadInTheSameLaunchChangesNothing) {
    // The launch already ran the load twice (launch and intro screen).
    const std::string playerBefore = dumpDatabase(game()->getPlayerDatabase());
    const std::string catalogueBefore = dumpDatabase(game()->getCatalogueDatabase());
    const std::string settingsBefore = dumpSettings();
    // The list sizes are compared as well as the databases, because a load that appended to the
    // lists instead of rebuilding them would double them without touching a file.
    const size_t heroes = game()->heroList.size();
    const size_t skills = game()->skillList.size();
    const size_t artifacts = game()->artifactList.size();
    const size_t achievements = game()->achievementList.size();

    // The clock moves on first, so that a load writing the visit time again would show up as a
    // difference in the player dump.
    wall(5);
    game()->initVariable();
    game()->loadAllData();

    EXPECT_EQ(dumpDatabase(game()->getPlayerDatabase()), playerBefore);
    EXPECT_EQ(dumpDatabase(game()->getCatalogueDatabase()), catalogueBefore);
    EXPECT_EQ(dumpSettings(), settingsBefore);
    EXPECT_EQ(game()->heroList.size(), heroes);
    EXPECT_EQ(game()->skillList.size(), skills);
    EXPECT_EQ(game()->artifactList.size(), artifacts);
    EXPECT_EQ(game()->achievementList.size(), achievements);
    EXPECT_EQ(queryInt("select count(*) from users"), 1);
    EXPECT_EQ(game()->lastDBUpdateVersion, 100);  // still the version found at start
    EXPECT_EQ(readBytes(dataDir + "BinaryDatabase/database.sqlite"), readBytes(builtAsset()));
}

TEST_F(Startup, TheUserRecordIsLoadedOnceAndReadByPosition) {
    DBUserInfo* user = DBUserInfo::sharedManager();
    ASSERT_NE(user, nullptr);
    // The second call must return the same object, not a fresh read of the row.
    EXPECT_EQ(DBUserInfo::sharedManager(), user);
    EXPECT_EQ(user->levelid, 1);
    EXPECT_EQ(user->maxPopulation, 5);
    EXPECT_EQ(user->visitat, static_cast<int>(kStartTime));
    EXPECT_EQ(user->uext6, "0");

    // Writing back by position, then reading a NULL text as the empty text.
    auto copy = DBUserInfo::create(user->uid);
    // The changes go into a separate object and are read back through another new one, so the
    // values checked below have been through the database. `landid` is left alone and must still
    // be 1: a column position off by one would put a value into the wrong field.
    copy->experience = 42;
    copy->uext4 = "x";
    copy->updateUserDatabase(0);
    ASSERT_EQ(sqlite3_exec(game()->getPlayerDatabase(), "update users set uext3=NULL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto reread = DBUserInfo::create(user->uid);
    EXPECT_EQ(reread->experience, 42);
    EXPECT_EQ(reread->uext4, "x");
    EXPECT_EQ(reread->uext3, "");
    EXPECT_EQ(reread->landid, 1);
    EXPECT_EQ(queryInt("select count(*) from users"), 1);

    // No row has this uid. The numbers then stay 0 and the texts "0", unlike a row that exists
    // with a NULL text, which reads as "".
    auto missing = DBUserInfo::create(user->uid + 100);
    EXPECT_EQ(missing->uid, 0);
    EXPECT_EQ(missing->levelid, 0);
    EXPECT_EQ(missing->uext2, "0");
    EXPECT_EQ(missing->uext6, "0");
}

TEST_F(Startup, TheIntroHandsOverToTheGameScene) {
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_NE(runningScene()->getChildByName("IntroScene"), nullptr);
    EXPECT_EQ(game()->battleNode, nullptr);
    // The waits add up: no battle node at 0.2 s, one by 0.7 s, and the intro gone from the running
    // scene by 1.2 s. The last wait is separate because the node may exist before the scenes have
    // changed over.
    advance(0.2);
    EXPECT_EQ(game()->battleNode, nullptr);  // not before 0.25 s
    advance(0.5);
    EXPECT_NE(game()->battleNode, nullptr);
    advance(0.5);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_EQ(runningScene()->getChildByName("IntroScene"), nullptr);
}

TEST_F(Startup, LaterLaunchKeepsThePlayerCopyAndRefreshesTheCatalogue) {
    ASSERT_EQ(execOn(dataDir + "database.sqlite", "update resources set amount='12345' where resourceid=1"), SQLITE_OK);
    // 6 differs from the first-run default of 4, so writing the defaults again at the next launch
    // would be noticed.
    engine::UserDefault::getInstance()->setIntegerForKey("artifact_slot_number", 6);
    engine::UserDefault::getInstance()->setStringForKey("lastDBUpdateVersion", "0.9.1");

    // A new release ships a changed catalogue.
    char pattern[] = "/tmp/tapbattle-assets-XXXXXX";
    // mkdtemp writes the final name over the X characters, so `pattern` has to be a writable array
    // and holds the real path from here on.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    assetsDir = std::string(pattern) + "/";
    std::filesystem::copy_file(builtAsset(), assetsDir + "database.sqlite");
    // The marker table exists only in the new asset. It makes the two database files
    // distinguishable: the catalogue must have it after the relaunch and the player copy must not.
    ASSERT_EQ(execOn(assetsDir + "database.sqlite", "create table release_marker (n integer)"), SQLITE_OK);

    wall(3600);
    relaunch();

    EXPECT_EQ(readBytes(dataDir + "BinaryDatabase/database.sqlite"), readBytes(assetsDir + "database.sqlite"));
    EXPECT_EQ(queryIntOn(game()->getCatalogueDatabase(), "select count(*) from release_marker"), 0);
    // The player copy is the old one, with the player's rows.
    EXPECT_EQ(queryInt("select count(*) from sqlite_master where name='release_marker'"), 0);
    EXPECT_EQ(queryInt("select amount from resources where resourceid=1"), 12345);
    EXPECT_EQ(queryInt("select count(*) from users"), 1);
    // The clock has moved on by an hour, yet the visit time is still that of the first start.
    EXPECT_EQ(queryInt("select visitat from users"), static_cast<int>(kStartTime));
    // No first-run defaults again; the version moves on.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("artifact_slot_number", 0), 6);
    // The old setting "0.9.1" reads as 901 and stays in this field for the whole launch, although
    // the setting itself has already been replaced by the running version.
    EXPECT_EQ(game()->lastDBUpdateVersion, 901);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("lastDBUpdateVersion", ""), TB_VERSION_TEXT);

    std::filesystem::remove_all(pattern);
}

TEST_F(Startup, AMissingGameDatabaseLeavesNoEmptyCopyBehind) {
    char pattern[] = "/tmp/tapbattle-noassets-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    assetsDir = std::string(pattern) + "/";
    // The fixture's launch has already filled this directory. Emptying it turns the relaunch into
    // a first start, now with no asset to copy from.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Capturing has to begin before the relaunch, as the message is printed during start-up;
    // fetching the text also ends the capture.
    testing::internal::CaptureStderr();
    relaunch();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("the game cannot start"), std::string::npos) << printed;

    // No game without its data; nothing passes for a player copy.
    EXPECT_FALSE(game()->catalogueProblem.empty());
    EXPECT_EQ(game()->getPlayerDatabase(), nullptr);
    EXPECT_EQ(game()->getCatalogueDatabase(), nullptr);
    // An existing player copy is kept by later launches, so an empty file left here would be taken
    // for the player's data and block the proper copy made further down.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "database.sqlite"));
    advance(1);

    // Once the asset is back, the next start makes a proper player copy.
    assetsDir.clear();
    relaunch();
    EXPECT_EQ(queryInt("select count(*) from users"), 1);
    EXPECT_EQ(queryInt("select count(*) from resources"), 7);
    std::filesystem::remove_all(pattern);
}

// The desktop host in a running game: its answers come from its own thread
// and are picked up by the next frame.
class DesktopHostGame : public GameFixture {
protected:
    void beforeLaunch() override {
        // The temporary stream is closed at the end of this statement, so the configuration is
        // completely on disk before the host is created and the game launched.
        std::ofstream(dataDir + "remote_config.json") << R"({"AnalyticsService": "1"})";
        installHost();
    }
    // A new host, as a new process of the game has.
    void installHost() {
        DesktopHostOptions options;
        options.dataDir = dataDir;
        options.fillRate = 1.0;
        // Delays of one millisecond keep the answers asynchronous while waitIdle() returns
        // quickly.
        options.loadDelayMs = 1;
        options.fetchDelayMs = 1;
        desktop = std::make_shared<DesktopHost>(options);
        PlatformHost::install(desktop);
    }
    std::shared_ptr<DesktopHost> desktop;
};

TEST_F(DesktopHostGame, AnswersReachTheGameThroughTheMainThreadQueue) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Start-up makes requests of its own. A frame, a wait for the host's thread and another frame
    // clear their answers from the queue, so that the count of 1 below belongs to the ad alone.
    advance(0.1);
    desktop->waitIdle();
    advance(0.1);
    EXPECT_EQ(scheduler->pendingMainThreadCount(), 0u);

    VorxFirebase::loadRewardedVideoAd("ca-app-pub-0000000000000000/0000000201");
    desktop->waitIdle();
    // The host already reports the ad as available, while the game's notice of it is still queued:
    // the answer is handed over by a frame, not by the host's thread.
    EXPECT_TRUE(VorxFirebase::isAdsAvailable());
    EXPECT_EQ(scheduler->pendingMainThreadCount(), 1u);  // the loaded answer waits for a frame
    advance(1.0 / 60);
    EXPECT_EQ(scheduler->pendingMainThreadCount(), 0u);

    // The fetched remote value now routes analytics to one service only.
    VorxFirebaseManager::sharedManager()->sendAnalyticsEvent("check", "0", "0", 2);
    std::istringstream lines(readBytes(dataDir + "analytics.jsonl"));
    // An event sent to two services would leave two lines, so exactly one line, and that one
    // naming firebase, shows the routing.
    int checks = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"check\"") != std::string::npos) {
            ++checks;
            EXPECT_NE(line.find("firebase"), std::string::npos) << line;
        }
    EXPECT_EQ(checks, 1);
}

// The start event is sent before the start's own fetch answers: a later start
// routes it by the values the last fetch brought.
TEST_F(DesktopHostGame, TheStartEventFollowsTheLastFetchedRouting) {
    // The first launch must take in its fetched values before it is replaced, since these are what
    // the next start is expected to route by.
    advance(0.1);
    desktop->waitIdle();
    advance(0.1);
    // Removes the lines of the first start, which was sent before any fetched value had arrived,
    // so that only the second start is judged.
    std::filesystem::remove(dataDir + "analytics.jsonl");
    installHost();
    relaunch();
    advance(0.1);
    std::istringstream lines(readBytes(dataDir + "analytics.jsonl"));
    int starts = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"GameApp\"") != std::string::npos) {
            ++starts;
            EXPECT_NE(line.find("firebase"), std::string::npos) << line;
        }
    // Without a matching line the loop would check nothing and the test would pass empty-handed.
    EXPECT_GE(starts, 1);
}

TEST(IntroScreen, ThePictureFillsWindowsOfEveryShape) {
    // Portrait, very tall, landscape and very small windows, each with the scale the game should
    // choose. The scale does not simply follow the width: 1280 x 720 expects 0.75, less than the
    // 1.125 of 720 x 1280.
    const struct {
        int width, height;
        float scale;
    } windows[] = {{720, 1280, 1.125f}, {1080, 1920, 1.5f}, {1440, 2960, 2.0f}, {1280, 720, 0.75f}, {320, 470, 0.4f}};
    for (const auto& w : windows) {
        char pattern[] = "/tmp/tapbattle-intro-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // This test has no fixture, as each round needs a window size of its own. It therefore
        // installs a host and clears the state of the previous game itself, both before the launch
        // that relies on them.
        PlatformHost::install(std::make_shared<FakeHost>());
        forgetProcessState();
        std::unique_ptr<engine::Application> app(
            gamefixture::launch(std::string(pattern) + "/", "", w.width, w.height));
        ASSERT_NE(GameApp::sharedApplication(), nullptr);
        EXPECT_FLOAT_EQ(GameApp::sharedApplication()->scale, w.scale) << w.width << "x" << w.height;

        engine::Node* intro = engine::Director::getInstance()->getRunningScene()->getChildByName("IntroScene");
        ASSERT_NE(intro, nullptr);
        engine::Node* picture = intro->getChildByName("IntroImage");
        ASSERT_NE(picture, nullptr);
        // The box is in window coordinates, so a picture that fills the window starts at 0,0 and
        // has the window's size; half a pixel is allowed for rounding.
        const engine::Rect box = picture->getWorldBoundingBox();
        EXPECT_NEAR(box.getMinX(), 0, 0.5) << w.width << "x" << w.height;
        EXPECT_NEAR(box.getMinY(), 0, 0.5);
        EXPECT_NEAR(box.size.width, w.width, 0.5);
        EXPECT_NEAR(box.size.height, w.height, 0.5);

        // Each round ends with no game, host or directory left, so the next window size starts as
        // a new process would.
        forgetProcessState();
        app.reset();
        PlatformHost::install(nullptr);
        std::filesystem::remove_all(pattern);
    }
}

TEST_F(Startup, BackgroundStopsFramesAndForegroundResumes) {
    game()->applicationDidEnterBackground();
    // Checked before the return to the foreground; otherwise a director that never stopped would
    // pass the second check as well.
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    game()->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

}  // namespace
