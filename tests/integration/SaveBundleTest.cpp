// A saved game as one text: what is exported is what an import brings back,
// a text that is not a whole save changes nothing, and a kill at any instant
// of an import leaves the old save or the new one, never a mix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "ChildRun.h"
#include "GameFixture.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveBundle.h"
#include "engine/DataFolderLock.h"
#include "numbers/ClickerCalculation.h"

namespace {

using gamefixture::readBytes;

// In a child: a game played to the fight in dir, then left with that many
// coins, that zone and, when given, one more setting; ended as a kill would.
void makeSave(const std::string& dir, const std::string& coins, int zone, const char* extraKey = nullptr) {
    const int code =
        childrun::run([&](int) {
            if (!childrun::launchAndStartFight(dir)) ::_exit(3);
            Resources::sharedManager()->addResource(resource::kCoins, ClickerCalculation::getValueForText(coins));
            engine::UserDefault* settings = engine::UserDefault::getInstance();
            settings->setIntegerForKey(SettingsKeys::CurrentZoneId, zone);
            if (extraKey) settings->setInteger64ForKey(extraKey, 12345);
            ::_exit(0);
        }).exitCode();
    ASSERT_EQ(code, 0) << dir;
}

// What the next start of the game in dir finds: "coins zone extra-key-present".
std::string stateAtNextStart(const std::string& dir, const char* extraKey) {
    const childrun::Result run = childrun::run([&](int fd) {
        if (!gamefixture::launchAsNewProcess(dir)) ::_exit(3);
        const std::string coins =
            ClickerCalculation::getTextForValue(Resources::sharedManager()->amountOfResource(resource::kCoins));
        const bool extra = engine::UserDefault::getInstance()->hasKey(extraKey);
        childrun::writeLine(fd, coins + " zone " + std::to_string(DBZone::getZoneId()) + (extra ? " +key" : ""));
        ::_exit(0);
    });
    return childrun::lastWholeLine(run.out);
}

std::string exported(const std::string& dir) {
    std::string text, error;
    EXPECT_TRUE(saveBundle::exportSave(dir, text, error)) << error;
    return text;
}

}  // namespace

class SaveBundleTest : public childrun::KillTest<> {
protected:
    static constexpr const char* kKey = "CoinsDoubleFor5Min";
    void SetUp() override {
        KillTest::SetUp();
        first = folder("first");
        second = folder("second");
        ASSERT_NO_FATAL_FAILURE(makeSave(first, "111", 3));
        ASSERT_NO_FATAL_FAILURE(makeSave(second, "222", 7, kKey));
    }
    // The files of the save in dir, to see that a refused import left them alone.
    std::string saveFiles(const std::string& dir) {
        std::string all;
        for (const char* name : {"database.sqlite", "database.sqlite-wal", "settings.json", "settings.json.journal"})
            all += std::string(name) + ":" + readBytes(dir + name) + "\n";
        return all;
    }
    std::string first, second;
};

TEST_F(SaveBundleTest, ASaveTravelsWholeAndTheSaveItReplacesIsKept) {
    const std::string text = exported(first);
    EXPECT_EQ(text.rfind("TAPBATTLE-SAVE 1 crc32=", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(stateAtNextStart(first, kKey), "111 zone 3") << "exporting changes nothing";

    // Into an empty folder, and over another save, whose settings go with it.
    const std::string fresh = folder("fresh");
    std::string error, kept;
    ASSERT_TRUE(saveBundle::importSave(fresh, text, error, &kept)) << error;
    EXPECT_EQ(kept, "");
    EXPECT_EQ(stateAtNextStart(fresh, kKey), "111 zone 3");
    ASSERT_TRUE(saveBundle::importSave(second, text, error, &kept)) << error;
    EXPECT_EQ(stateAtNextStart(second, kKey), "111 zone 3");

    // The replaced save is a save text itself: loading it goes back.
    ASSERT_FALSE(kept.empty());
    const std::string replaced = readBytes(kept);
    ASSERT_TRUE(saveBundle::importSave(second, replaced, error)) << error;
    EXPECT_EQ(stateAtNextStart(second, kKey), "222 zone 7 +key");
    // Copied through a mail program: line ends and indentation changed.
    std::string mailed;
    for (char c : replaced) mailed += c == '\n' ? std::string("\r\n  ") : std::string(1, c);
    ASSERT_TRUE(saveBundle::importSave(fresh, mailed, error)) << error;
    EXPECT_EQ(stateAtNextStart(fresh, kKey), "222 zone 7 +key");
}

TEST_F(SaveBundleTest, ATextThatIsNotAWholeSaveIsRefusedWithItsReasonAndNothingChanges) {
    const std::string good = exported(first);
    // A database that is not a save of this game, in a sound text.
    const std::string foreign = folder("foreign");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((foreign + "database.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hello')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    const std::string foreignText = exported(foreign);
    auto withByte = [&](size_t at, char c) {
        std::string t = good;
        t[at] = c;
        return t;
    };
    const size_t body = good.find('\n') + 1;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another file", "name,coins\nme,5\n", "not a tapbattle save"},
        {"a newer format", "TAPBATTLE-SAVE 2" + good.substr(good.find(' ', 15)), "newer version of the game"},
        {"no checksum", "TAPBATTLE-SAVE 1 size=5\nAAAA\nEND\n", "first line is damaged"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"cut short with its end line", good.substr(0, body + 400) + "\nEND\n", "damaged"},
        {"a changed character", withByte(body + 100, good[body + 100] == 'A' ? 'B' : 'A'), "damaged"},
        {"a character that does not belong", withByte(body + 10, '*'), "do not belong"},
        {"a changed checksum", withByte(good.find("crc32=") + 6, good[good.find("crc32=") + 6] == '0' ? '1' : '0'),
         "checksum does not match"},
        {"a size far past its data",
         good.substr(0, good.find("size=") + 5) + "999999999" + good.substr(good.find(' ', good.find("size="))),
         "size does not match"},
        {"not a save of this game", foreignText, "cannot be played"},
    };
    const std::string before = saveFiles(second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(saveBundle::importSave(second, c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("the current save is kept"), std::string::npos) << error;
    }
    EXPECT_EQ(saveFiles(second), before);
    for (const auto& entry : std::filesystem::directory_iterator(second))
        EXPECT_EQ(entry.path().filename().string().rfind("save-replaced-", 0), std::string::npos) << entry.path();
    EXPECT_EQ(stateAtNextStart(second, kKey), "222 zone 7 +key");
}

TEST_F(SaveBundleTest, AnImportIsRefusedWhileAnotherCopyOfTheGameHoldsTheFolder) {
    const std::string text = exported(first);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t game = ::fork();
    if (game == 0) {
        std::string error;
        if (!engine::DataFolderLock::acquire(second, error)) ::_exit(3);
        childrun::writeLine(ready[1], "holding");
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const std::string before = saveFiles(second);
    std::string error;
    EXPECT_FALSE(saveBundle::importSave(second, text, error));
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_NE(error.find("is in use by another copy of the game (process " + std::to_string(game) + ")"),
              std::string::npos)
        << error;
    EXPECT_EQ(saveFiles(second), before);
    // Once that copy is gone the same text loads.
    EXPECT_TRUE(saveBundle::importSave(second, text, error)) << error;
    EXPECT_EQ(stateAtNextStart(second, kKey), "111 zone 3");
}

// SIGKILL at instants spread over the import: the next start finds the old
// save or the new one, wallet and settings from the same one.
TEST_F(SaveBundleTest, AKillAtAnyInstantOfAnImportLeavesTheOldSaveOrTheNew) {
    const std::string text = exported(first);
    const std::string pristine = folder("pristine");
    std::filesystem::copy(second, pristine, std::filesystem::copy_options::recursive);
    auto importInChild = [&](const std::string& dir, std::optional<std::chrono::microseconds> killAfter) {
        return childrun::run(
            [&](int fd) {
                childrun::writeLine(fd, "importing");
                std::string error;
                ::_exit(saveBundle::importSave(dir, text, error) ? 0 : 4);
            },
            {.killAfter = killAfter});
    };
    // How long a whole import over the old save takes here.
    const std::string timing = folder("timing");
    std::filesystem::copy(pristine, timing, std::filesystem::copy_options::recursive);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(importInChild(timing, std::nullopt).exitCode(), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);

    int olds = 0, news = 0, trials = 0;
    auto killAt = [&](std::chrono::microseconds delay) {
        const std::string dir = folder("kill" + std::to_string(trials++));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(pristine, dir, std::filesystem::copy_options::recursive);
        importInChild(dir, delay);
        const std::string state = stateAtNextStart(dir, kKey);
        if (state == "222 zone 7 +key") ++olds;
        else if (state == "111 zone 3") ++news;
        else ADD_FAILURE() << "a kill after " << delay.count() << " us left a mix of the two saves: " << state;
    };
    const int kTrials = 24;
    for (int trial = 0; trial < kTrials; ++trial) killAt(took * trial / (kTrials - 4));
    // A loaded machine may stretch an import past the instants above: later
    // kills until one comes after its end.
    for (auto delay = took * 2; news == 0 && delay < took * 64; delay *= 2) killAt(delay);
    // Both ends were reached, so the kills fell inside the import.
    EXPECT_GT(olds, 0) << news << " new of " << trials << " in " << took.count() << " us";
    EXPECT_GT(news, 0) << olds << " old of " << trials << " in " << took.count() << " us";
}
