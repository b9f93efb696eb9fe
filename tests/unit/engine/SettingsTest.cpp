/*
 * Checks that settings written through UserDefault come back from disk, also after damage to the
 * file or a kill in the middle of writing, and that FileUtils finds and writes files. The tests
 * work in the fixture's dataDir. UserDefault is a single shared instance that loads when it is
 * first asked for, so a test calls destroyInstance and then getInstance to read the disk again as
 * a new process would.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using namespace engine;
namespace fs = std::filesystem;

static std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EngineTest, SettingsRoundTripEveryTypeThroughTheFile) {
    auto* u = UserDefault::getInstance();
    u->setIntegerForKey("currentZoneId", 12);
    u->setBoolForKey("SoundVaule", true);
    u->setFloatForKey("BgVolume", 0.5f);
    // Far beyond the range of a float, so the value survives only if it is kept as a double. The
    // 64-bit number below likewise does not fit in 32 bits.
    u->setDoubleForKey("big", 1e300);
    u->setStringForKey("lastDBUpdateVersion", "1.0.0 \"quoted\"\n");
    u->setInteger64ForKey("LastTimePlay", 1798000000123LL);
    UserDefault::destroyInstance();  // as after a restart: read it all back from disk
    u = UserDefault::getInstance();
    EXPECT_EQ(u->getIntegerForKey("currentZoneId"), 12);
    EXPECT_TRUE(u->getBoolForKey("SoundVaule"));
    EXPECT_FLOAT_EQ(u->getFloatForKey("BgVolume"), 0.5f);
    EXPECT_DOUBLE_EQ(u->getDoubleForKey("big"), 1e300);
    EXPECT_EQ(u->getStringForKey("lastDBUpdateVersion"), "1.0.0 \"quoted\"\n");
    EXPECT_EQ(u->getInteger64ForKey("LastTimePlay"), 1798000000123LL);
    EXPECT_EQ(u->getIntegerForKey("missing", 7), 7);
    auto entries = u->entries();
    // Six keys were set. Asking for "missing" with a default of 7 must not add a seventh.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].key, "BgVolume");
    EXPECT_EQ(entries[0].type, UserDefault::Type::Float);
    u->deleteValueForKey("big");
    EXPECT_FALSE(u->hasKey("big"));
    EXPECT_EQ(u->getFilePath(), dataDir + "/settings.json");
}

TEST_F(EngineTest, WritingTheSameValueAgainLeavesTheFilesAlone) {
    auto* u = UserDefault::getInstance();
    u->setIntegerForKey("currentOpponentIndex", 3);
    // The journal grows by a record for each change. Going from 3 to 4 keeps the number of digits,
    // so the larger size checked below comes from an added record and not from a longer value.
    const auto journal = fs::file_size(u->getJournalPath());
    u->setIntegerForKey("currentOpponentIndex", 3);
    EXPECT_EQ(fs::file_size(u->getJournalPath()), journal) << "no record for an unchanged value";
    u->setIntegerForKey("currentOpponentIndex", 4);
    EXPECT_GT(fs::file_size(u->getJournalPath()), journal) << "a change is written";
}

TEST_F(EngineTest, SettingsReadAcrossTypesLikeTheEngineStoresDo) {
    auto* u = UserDefault::getInstance();
    u->setStringForKey("n", "42");
    u->setStringForKey("junk", "abc");
    u->setIntegerForKey("i", 3);
    EXPECT_EQ(u->getIntegerForKey("n"), 42);
    // Text that is not a number gives the caller's default, not 0.
    EXPECT_EQ(u->getIntegerForKey("junk", -1), -1);
    EXPECT_EQ(u->getStringForKey("i"), "3");
    EXPECT_TRUE(u->getBoolForKey("i"));
}

TEST_F(EngineTest, DamagedSettingsFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Three kinds of damage: JSON cut off in the middle, text that is no JSON, and valid JSON that
    // is an array where an object is needed.
    for (const char* text : {"{\"values\": {\"a\": ", "not json at all", "[1,2,3]"}) {
        UserDefault::destroyInstance();
        for (auto& e : fs::directory_iterator(dataDir)) fs::remove(e.path());
        std::ofstream(dataDir + "/settings.json") << text;
        // Capture has to start before getInstance, because the file is loaded and the damage
        // reported inside that call.
        testing::internal::CaptureStderr();
        auto* u = UserDefault::getInstance();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("damaged"), std::string::npos) << text;
        EXPECT_TRUE(u->entries().empty());
        int aside = 0;
        for (auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) {
                ++aside;
                EXPECT_EQ(slurp(e.path()), text) << "the damaged file is kept as it was";
            }
        EXPECT_EQ(aside, 1);
        u->setIntegerForKey("x", 1);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("x"), 1);
    }
}

TEST_F(EngineTest, SettingsSurviveAKillBetweenTwoWrites) {
    // A child writes a counter as fast as it can; we kill it at odd moments
    // and the file must always hold the old or the new value, whole.
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child inherits the parent's instance through fork; dropping it makes the child
            // read the counter from disk.
            UserDefault::destroyInstance();
            auto* u = UserDefault::getInstance();
            int base = u->getIntegerForKey("counter", 0);
            u->setStringForKey("mirror", std::to_string(base));  // a kill last time may have left it behind
            for (int i = 1;; ++i) {
                u->setIntegerForKey("counter", base + i);
                u->setStringForKey("mirror", std::to_string(base + i));
            }
        }
        // The delay runs from 3 to 24 ms in a scattered order: 3, 10, 17, 24, then 3 + 28 % 23 =
        // 8, and so on.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 7 % 23));
        kill(pid, SIGKILL);
        // The child must be gone before the files are read, or they could still change.
        waitpid(pid, nullptr, 0);
        UserDefault::destroyInstance();
        testing::internal::CaptureStderr();
        auto* u = UserDefault::getInstance();
        std::string err = testing::internal::GetCapturedStderr();
        // A kill in the middle of a write is an ordinary event for the store, so loading must not
        // report damage.
        EXPECT_TRUE(err.empty()) << "round " << round << ": " << err;
        int counter = u->getIntegerForKey("counter", 0);
        int mirror = u->getIntegerForKey("mirror", 0);
        // killed between the two writes: the mirror may lag by one
        EXPECT_TRUE(mirror == counter || mirror == counter - 1) << counter << " vs " << mirror;
    }
    // no temp files are taken for settings
    EXPECT_EQ(UserDefault::getInstance()->entries().size(), 2u);
}

TEST_F(EngineTest, FileUtilsFindsAssetsAndWritesAtomically) {
    FileUtils* fu = FileUtils::getInstance();
    std::string assets = dataDir + "/assets";
    fu->createDirectory(assets + "/Images/deep");
    std::ofstream(assets + "/Images/deep/a.txt") << "hello";
    auto saved = fu->getSearchPaths();
    // The first folder does not exist, so the lookup has to pass over it and go on to the second.
    fu->setSearchPaths({dataDir + "/nowhere", assets});
    EXPECT_EQ(fu->fullPathForFilename("Images/deep/a.txt"), assets + "/Images/deep/a.txt");
    EXPECT_TRUE(fu->isFileExist("Images/deep/a.txt"));
    EXPECT_FALSE(fu->isFileExist("Images/deep"));
    EXPECT_TRUE(fu->isDirectoryExist(assets + "/Images"));
    EXPECT_EQ(fu->getStringFromFile("Images/deep/a.txt"), "hello");
    EXPECT_TRUE(fu->getDataFromFile("missing.bin").isNull());
    EXPECT_EQ(fu->fullPathForFilename("missing.bin"), "");
    EXPECT_TRUE(fu->writeStringToFile("new", dataDir + "/out.txt"));
    EXPECT_EQ(fu->getStringFromFile(dataDir + "/out.txt"), "new");
    EXPECT_EQ(fu->getWritablePath(), dataDir + "/");
    // Counts only files directly in dataDir, so the assets folder is left out and out.txt is the
    // one expected.
    int files = 0;
    for (auto& e : fs::directory_iterator(dataDir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file left behind";
    // The search paths belong to the shared FileUtils instance, so later tests would see the
    // changed ones.
    fu->setSearchPaths(saved);
}
