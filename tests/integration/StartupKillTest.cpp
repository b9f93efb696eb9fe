// The process may be killed at any instant of start-up. A child process
// starts the game and is killed after a chosen delay; then the files it left
// must be whole, and the next start must find a usable player database and
// settings with nothing lost that had been saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ChildRun.h"
#include "GameFixture.h"
#include "engine/UserDefault.h"

namespace {

using Clock = std::chrono::steady_clock;

using gamefixture::builtAsset;
using gamefixture::readBytes;

// The child: starts the game and lets it run a second of frames.
[[noreturn]] void startGame(const std::string& dataDir) {
    engine::Application* app = gamefixture::launchAsNewProcess(dataDir);
    for (int frame = 0; frame < 60; ++frame) engine::Director::getInstance()->mainLoop(1.0f / 60);
    ::_exit(app ? 0 : 3);
}

// Starts the game and waits for it; the exit status, or -1 when it did not exit.
int runGameToTheEnd(const std::string& dataDir) {
    return childrun::run([&](int) { startGame(dataDir); }).exitCode();
}

void startAndKillAfter(const std::string& dataDir, std::chrono::microseconds delay) {
    childrun::run([&](int) { startGame(dataDir); }, {.killAfter = delay, .afterFirstLine = false});
}

struct PlayerState {
    bool opened = false;
    std::string integrity;
    int users = -1, resources = -1, coins = -1;
};

PlayerState readPlayer(const std::string& file) {
    PlayerState state;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a statement cut short by the kill left
    // its journal, which only a writer rolls back.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return state;
    }
    state.opened = true;
    auto text = [&](const char* sql) {
        std::string out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    };
    state.integrity = text("pragma integrity_check");
    state.users = std::atoi(text("select count(*) from users").c_str());
    state.resources = std::atoi(text("select count(*) from resources").c_str());
    state.coins = std::atoi(text("select amount from resources where resourceid=1").c_str());
    sqlite3_close(db);
    return state;
}

// The settings as the next start reads them (snapshot and journal): nothing
// set aside as damaged and no damage reported; `out` gets every value as text.
bool settingsWhole(const std::string& dataDir, nlohmann::json& out) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return false;
    engine::FileUtils::getInstance()->setWritablePath(dataDir);
    engine::UserDefault::destroyInstance();
    testing::internal::CaptureStderr();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string complaints = testing::internal::GetCapturedStderr();
    out = nlohmann::json::object();
    for (const auto& e : store->entries()) out[e.key] = store->getStringForKey(e.key);
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(complaints, "") << dataDir;
    return complaints.empty();
}

class StartupKill : public childrun::KillTest<> {
protected:
    void SetUp() override {
        KillTest::SetUp();
        if (HasFatalFailure()) return;
        asset = readBytes(builtAsset());
        ASSERT_FALSE(asset.empty());
    }

    std::string freshDir(int n) { return folder("run" + std::to_string(n)); }

    // How long one whole start takes here, child process included.
    std::chrono::microseconds measureStart() {
        auto begin = Clock::now();
        EXPECT_EQ(runGameToTheEnd(freshDir(999)), 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    }

    // What a kill may leave: no file or a whole one, never a part.
    void expectNothingTorn(const std::string& dir) {
        const std::string catalogue = dir + "BinaryDatabase/database.sqlite";
        if (std::filesystem::exists(catalogue)) {
            EXPECT_EQ(readBytes(catalogue), asset) << dir;
        }
        if (std::filesystem::exists(dir + "database.sqlite")) {
            PlayerState player = readPlayer(dir + "database.sqlite");
            EXPECT_TRUE(player.opened) << dir;
            EXPECT_EQ(player.integrity, "ok") << dir;
            EXPECT_EQ(player.resources, 7) << dir;
            EXPECT_LE(player.users, 1) << dir;
        }
        nlohmann::json settings;
        EXPECT_TRUE(settingsWhole(dir, settings)) << dir;
    }

    void expectUsable(const std::string& dir) {
        PlayerState player = readPlayer(dir + "database.sqlite");
        ASSERT_TRUE(player.opened) << dir;
        EXPECT_EQ(player.integrity, "ok") << dir;
        EXPECT_EQ(player.users, 1) << dir;
        EXPECT_EQ(player.resources, 7) << dir;
        nlohmann::json settings;
        ASSERT_TRUE(settingsWhole(dir, settings)) << dir;
        const std::string dump = settings.dump();
        for (const char* key : {"artifact_slot_number", "EffectsVolume", "BgVolume", "lastDBUpdateVersion"})
            EXPECT_NE(dump.find(key), std::string::npos) << key << " missing in " << dir;
    }

    std::string asset;
};

TEST_F(StartupKill, AFirstStartKilledAnywhereIsCompletedByTheNext) {
    const auto whole = measureStart();
    constexpr int kPoints = 40;
    for (int i = 0; i <= kPoints; ++i) {
        const std::string dir = freshDir(i);
        startAndKillAfter(dir, whole * i / kPoints);
        expectNothingTorn(dir);
        ASSERT_EQ(runGameToTheEnd(dir), 0) << "the start after a kill at point " << i;
        expectUsable(dir);
    }
}

TEST_F(StartupKill, ALaterStartKilledAnywhereLosesNothingSaved) {
    const auto whole = measureStart();
    constexpr int kPoints = 30;
    for (int i = 0; i <= kPoints; ++i) {
        const std::string dir = freshDir(i);
        ASSERT_EQ(runGameToTheEnd(dir), 0);
        // Progress saved by the first run.
        sqlite3* db = nullptr;
        sqlite3_open((dir + "database.sqlite").c_str(), &db);
        sqlite3_exec(db, "update resources set amount='12345' where resourceid=1", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        startAndKillAfter(dir, whole * i / kPoints);
        expectNothingTorn(dir);
        EXPECT_EQ(readPlayer(dir + "database.sqlite").coins, 12345) << "after a kill at point " << i;
        ASSERT_EQ(runGameToTheEnd(dir), 0);
        expectUsable(dir);
        EXPECT_EQ(readPlayer(dir + "database.sqlite").coins, 12345);
    }
}

}  // namespace
