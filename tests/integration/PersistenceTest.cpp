// Saving across the two stores: a change that spans the player database and
// the settings lands whole or not at all, its settings are applied again at
// the next start when a kill came between, failures are reported once and
// leave both stores in step, a lock held by another program is waited for,
// damaged player files are set aside, and a catalogue that cannot be played
// is refused without touching the save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "GameFixture.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "data/Database.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/Statement.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;
using gamefixture::builtAsset;
using gamefixture::readBytes;

// Runs SQL on a database file through a connection of its own.
void execOnFile(const std::string& file, const std::string& sql) {
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of leaving a new empty
    // database behind. A failed ASSERT ends this helper only; the calling test runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // An EXPECT and not an ASSERT, so a failing statement still reaches the free and the close
    // below. sqlite3_free takes the null that success leaves in error.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// One text read through a connection of its own: what is committed on disk,
// not what the game's connection holds in an open transaction.
std::string textOnFile(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // Stays as it is when the open, the prepare or the first step gives no row. A NULL column
    // gives "" instead, so a failed comparison shows which of the two happened.
    std::string out = "<no row>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            // Copied into the string here, because SQLite's text pointer is no longer valid once
            // the statement is finalized.
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Replaces the whole file byte for byte. The stream closes when the function returns, so a
    // relaunch right after it reads the complete contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with start 0 can match only at the front, which makes it a prefix test. The sort
        // below is needed because a directory is listed in no fixed order.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

// Compares the two stores: committedCoins reads the database file from outside the game,
// storedIndex and storedZone ask the settings. A test that looks at both can tell a change that
// landed whole from one that landed half.
class PersistenceTest : public GameFixture {
protected:
    void TearDown() override {
        database::forgetReports();
        GameFixture::TearDown();
    }

    std::string playerFile() const { return dataDir + "database.sqlite"; }
    std::string committedCoins() const {
        // Joins both parts of the amount, so 100 with exponent 0 reads "100e0" and an empty wallet
        // "0e0".
        return textOnFile(playerFile(), "SELECT amount || 'e' || amount_exp FROM resources WHERE resourceid=1");
    }
    // Index 0 is a real position, the first opponent, so a missing key must answer -1 to be told
    // apart from it.
    int storedIndex() const { return settings()->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, -1); }
    int storedZone() const { return settings()->getIntegerForKey(SettingsKeys::CurrentZoneId, -1); }

    void startBattle() { ASSERT_TRUE(runUntil(gamefixture::fightOnScreen, 3.0)); }
    // One tap that kills the opponent on stage, played to the next opponent.
    void killOne() {
        // A tap counts only when all three conditions hold. The tests raise the tap damage first;
        // without that one tap need not kill, and the second wait below would run out.
        ASSERT_TRUE(runUntil(
            [&] { return battle()->isTapReady() && battle()->isDamageAllowed() && !battle()->isAttackInProgress(); },
            6.0));
        const int before = battle()->getOpponentIndex();
        // Straight to the battle: the tutorial's pointer may lie over it after the first kill.
        battle()->tapOnBattle();
        ASSERT_TRUE(runUntil([&] { return battle()->getOpponentIndex() != before; }, 3.0));
    }
    // A killing tap whose change cannot be saved: the opponent falls and
    // stands again whole, at the same place.
    void killNotSaved() {
        // Used before the tap and again after the fall. It also asks for a living opponent, since
        // the index does not change here and cannot show that the fall is over.
        auto ready = [&] {
            return battle()->isTapReady() && battle()->isDamageAllowed() && !battle()->isAttackInProgress() &&
                   battle()->getOpponentState() == ZoneNode::kOpponentAlive;
        };
        ASSERT_TRUE(runUntil(ready, 6.0));
        const int before = battle()->getOpponentIndex();
        battle()->tapOnBattle();
        // The dying state must be seen before waiting for ready again. Otherwise the opponent
        // still standing from before the tap could satisfy that wait at once, and the checks below
        // would pass without any kill.
        ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentDying; }, 3.0));
        ASSERT_TRUE(runUntil(ready, 6.0));
        EXPECT_EQ(battle()->getOpponentIndex(), before);
        EXPECT_EQ(battle()->getHitPoints(), battle()->getMaxHitPoints());
    }
};

// ---------------------------------------------------------------- the spanning change

TEST_F(PersistenceTest, AChangeLandsItsRowsAndSettingsTogetherOrNeither) {
    startBattle();
    {
        // The braces end the change's life before the checks that follow, so those see what
        // remains after its destructor has run too.
        SaveTransaction change;
        change.setInteger(SettingsKeys::CurrentOpponentIndex, 4);
        wallet()->addResource(resource::kCoins, CC::getNewVector("100"));
        // Nothing of it is on disk before the commit.
        EXPECT_EQ(committedCoins(), "0e0");
        EXPECT_EQ(storedIndex(), 0);
        EXPECT_TRUE(change.commit());
    }
    EXPECT_EQ(committedCoins(), "100e0");
    EXPECT_EQ(storedIndex(), 4);
    // Once the settings are in their own store, their pending copies must be gone, or a later
    // start would apply them again over newer values.
    EXPECT_EQ(queryInt("SELECT count(*) FROM pending_settings"), 0);

    {
        // Leaves its scope without a commit, which must drop both halves: 150e0 or index 7 below
        // would mean that one of them landed.
        SaveTransaction abandoned;
        abandoned.setInteger(SettingsKeys::CurrentOpponentIndex, 7);
        wallet()->addResource(resource::kCoins, CC::getNewVector("50"));
    }
    EXPECT_EQ(committedCoins(), "100e0");
    EXPECT_EQ(storedIndex(), 4);
}

TEST_F(PersistenceTest, AnInnerChangeLandsWithTheOuterOneAndAnAbandonedOneTakesItDown) {
    startBattle();
    {
        SaveTransaction outer;
        {
            SaveTransaction inner;
            inner.setInteger(SettingsKeys::CurrentZoneId, 3);
            wallet()->addResource(resource::kCoins, CC::getNewVector("10"));
            EXPECT_TRUE(inner.commit());
        }
        // Read after the inner scope has closed: its commit returned true, yet the settings still
        // hold zone 1, because the outer change is open and may still fail.
        EXPECT_EQ(storedZone(), 1) << "an inner commit lands only with the outer one";
        outer.setInteger(SettingsKeys::CurrentOpponentIndex, 2);
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(committedCoins(), "10e0");
    EXPECT_EQ(storedZone(), 3);
    EXPECT_EQ(storedIndex(), 2);

    {
        SaveTransaction outer;
        outer.setInteger(SettingsKeys::CurrentOpponentIndex, 5);
        {
            // Destroyed without a commit. The outer change must then refuse its own commit, as
            // otherwise index 5 would land although part of the work was given up.
            SaveTransaction inner;
            wallet()->addResource(resource::kCoins, CC::getNewVector("10"));
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(committedCoins(), "10e0");
    EXPECT_EQ(storedIndex(), 2);
    // With both objects gone no nesting may be left over, or the next change would take itself for
    // an inner one and never land by itself.
    EXPECT_FALSE(SaveTransaction::inProgress());
}

// A boss kill whose zone change runs before the kill's change commits: the
// later position must win, not the kill's index past the end of the zone.
TEST_F(PersistenceTest, APositionWrittenWhileAChangeIsOpenIsNotOverwrittenByIt) {
    startBattle();
    {
        SaveTransaction kill;
        // Index 10 is handed to the open change, while the two calls after it write the position
        // without naming that change. The commit must end with zone 2 and index 0; putting the 10
        // back would undo the later write.
        DBZone::updateOpponentIndex(10, kill);
        DBZone::updateZoneData(2);
        DBZone::updateOpponentIndex(0);
        EXPECT_TRUE(kill.commit());
    }
    EXPECT_EQ(storedZone(), 2);
    EXPECT_EQ(storedIndex(), 0);
}

// What a kill right after COMMIT leaves: the rows and the pending settings in
// the database, the settings store not yet written. The next start completes it.
TEST_F(PersistenceTest, TheSettingsOfACommittedChangeAreAppliedAtTheNextStartBeforeTheyAreRead) {
    // Each pending row is a key, a type name and the value as text. The rows cover the four types
    // integer, boolean, float and text; the last integer is above 2147483647, so it also shows
    // that nothing is cut to 32 bits.
    execOnFile(playerFile(),
               "UPDATE resources SET amount='6000' WHERE resourceid=1;"
               "INSERT INTO pending_settings VALUES ('currentZoneId', 'integer', '3'),"
               "('currentOpponentIndex', 'integer', '4'), ('aFlag', 'boolean', '1'),"
               "('aFloat', 'float', '0.25'), ('aText', 'text', 'zone 3'), ('aStamp', 'integer', '4102444800');");
    relaunch();
    startBattle();
    // The battle itself is asked, not only the settings: had the pending rows been applied after
    // the battle was built, it would still stand at the old position.
    EXPECT_EQ(battle()->getZoneId(), 3);
    EXPECT_EQ(battle()->getOpponentIndex(), 4);
    EXPECT_TRUE(settings()->getBoolForKey("aFlag", false));
    EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("aFloat", 0), 0.25);
    EXPECT_EQ(settings()->getStringForKey("aText", ""), "zone 3");
    EXPECT_EQ(settings()->getInteger64ForKey("aStamp", 0), 4102444800LL);
    EXPECT_EQ(CC::getTextForValue(wallet()->amountOfResource(resource::kCoins)), "6000");
    // The rows must be used up by this start. If they stayed, each later start would throw the
    // player back to zone 3.
    EXPECT_EQ(queryInt("SELECT count(*) FROM pending_settings"), 0);
}

// ---------------------------------------------------------------- failures

// A folder that cannot be written: reported once, and neither store moves
// ahead of the other, so the next start finds coins and position in step.
TEST_F(PersistenceTest, AWriteFailureIsReportedOnceAndLeavesBothStoresInStep) {
    startBattle();
    wallet()->addResource(resource::kTapDamage, CC::getValueForText("1e6"));
    // One kill that is saved normally, so the position and coins compared later are not simply
    // those of a new game.
    killOne();
    ASSERT_TRUE(runUntil([&] { return battle()->isTapReady(); }, 3.0));
    const std::string coinsBefore = committedCoins();
    const int indexBefore = storedIndex();

    // From here on every write through the game's own connection fails while reads still work. The
    // setting belongs to the connection, so the relaunch below, which opens a new one, is free of
    // it.
    statement::execute(game()->getPlayerDatabase(), "PRAGMA query_only=1");
    testing::internal::CaptureStderr();
    for (int kill = 0; kill < 3; ++kill) killNotSaved();
    const std::string printed = testing::internal::GetCapturedStderr();
    // Three kills fail, but the message may appear only once; a report for each kill would make
    // this 3.
    EXPECT_EQ(countOf(printed, "the player database"), 1u) << printed;
    EXPECT_NE(printed.find("may not be saved"), std::string::npos) << printed;
    EXPECT_EQ(committedCoins(), coinsBefore);
    EXPECT_EQ(storedIndex(), indexBefore) << "the position ran ahead of the wallet";

    relaunch();
    startBattle();
    EXPECT_EQ(battle()->getOpponentIndex(), indexBefore);
    EXPECT_EQ(committedCoins(), coinsBefore);
}

TEST_F(PersistenceTest, ALockHeldByAnotherProgramForAFewSecondsIsWaitedFor) {
    startBattle();
    wallet()->addResource(resource::kTapDamage, CC::getValueForText("1e6"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(playerFile().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // game's next change is certain to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    testing::internal::CaptureStderr();
    killOne();
    const std::string printed = testing::internal::GetCapturedStderr();
    // The thread still uses this connection until its COMMIT has returned, so it must be joined
    // before the close.
    release.join();
    sqlite3_close(other);
    // A wait that ends well is no failure, so nothing may be printed. The kill's 5 coins and the
    // step to index 1 must both have landed after it.
    EXPECT_EQ(printed, "");
    EXPECT_EQ(committedCoins(), "5e0");
    EXPECT_EQ(storedIndex(), 1);
}

TEST_F(PersistenceTest, AChangeThatCouldNotBeginWritesNoneOfItsRowsEvenWhenTheLockFreesUp) {
    startBattle();
    sqlite3* db = game()->getPlayerDatabase();
    sqlite3_busy_timeout(db, 50);  // the wait itself is shown above; here only what follows it
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(playerFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    {
        SaveTransaction change;  // gives up on the lock
        // Frees the lock after the change has failed to begin but before its writes. This order is
        // the point of the test: from here SQLite would accept the row, so only the failed change
        // can hold it back.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // The lock is free now: a row written one by one would land without its settings.
        change.setInteger(SettingsKeys::CurrentOpponentIndex, 4);
        wallet()->addResource(resource::kCoins, CC::getNewVector("100"));
        EXPECT_FALSE(change.commit());
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    sqlite3_close(other);
    EXPECT_NE(printed.find("locked"), std::string::npos) << printed;
    EXPECT_EQ(committedCoins(), "0e0") << "a row of the change landed without the rest of it";
    EXPECT_EQ(storedIndex(), 0);
}

// ---------------------------------------------------------------- damaged saves

TEST_F(PersistenceTest, ADamagedPlayerDatabaseIsSetAsideWithItsJournalsAndANewGameStarts) {
    // One way to spoil a save: damage gets the bytes of a good file and returns those to put in
    // its place. The empty file matters by itself, since SQLite opens one without complaint as a
    // new database.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const std::string&) { return std::string(8192, '\x5a'); }},
        {"a zeroed header", [](const std::string& file) { return std::string(100, '\0') + file.substr(100); }},
        {"cut in half", [](const std::string& file) { return file.substr(0, file.size() / 2); }},
        {"cut to nothing", [](const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        // A position far from the start, so that zone 1 at the end of the round proves the
        // settings were reset together with the wallet.
        settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 9);
        relaunch();  // a whole game, checkpointed into the main file by the close
        const std::string damaged = c.damage(readBytes(playerFile()));
        writeFile(playerFile(), damaged);
        // A log that belongs to the damaged file. Left in place, it would lie beside the new
        // database under the name SQLite looks for.
        writeFile(playerFile() + "-wal", "not a log");
        testing::internal::CaptureStderr();
        relaunch();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("is damaged"), std::string::npos) << c.what << ": " << printed;

        const auto aside = filesStartingWith(dataDir, "database.sqlite.damaged-");
        ASSERT_FALSE(aside.empty()) << c.what;
        // The names are sorted and the "-wal" name is the longer one with the same beginning, so
        // aside[0] is the main file.
        EXPECT_EQ(readBytes(dataDir + aside[0]), damaged) << c.what;
        EXPECT_EQ(readBytes(dataDir + aside[0] + "-wal"), "not a log") << c.what << ": the log stayed behind";
        // The new game may have a log of its own, so the file's existence is no failure; only the
        // old contents are.
        EXPECT_FALSE(std::filesystem::exists(playerFile() + "-wal") && readBytes(playerFile() + "-wal") == "not a log")
            << c.what;
        EXPECT_EQ(queryInt("SELECT count(*) FROM users"), 1) << c.what;
        EXPECT_EQ(queryInt("SELECT count(*) FROM resources"), 7) << c.what;
        EXPECT_EQ(DBZone::getZoneId(), 1) << c.what << ": the old position came with the new wallet";
        // Cleared so that aside[0] in the next round is that round's file and not one from this
        // round.
        for (const auto& name : aside) std::filesystem::remove(dataDir + name);
    }
}

TEST_F(PersistenceTest, AMissingUsersRowIsReportedAndRebuiltWithoutResettingTheWallet) {
    // The file stays a sound database that lacks only one row. That must not be treated like a
    // damaged file: the 12345 coins and zone 7 have to survive the start.
    execOnFile(playerFile(), "UPDATE resources SET amount='12345' WHERE resourceid=1; DELETE FROM users;");
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 7);
    testing::internal::CaptureStderr();
    relaunch();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("users row) is missing"), std::string::npos) << printed;
    EXPECT_EQ(queryInt("SELECT count(*) FROM users"), 1);
    EXPECT_EQ(CC::getTextForValue(wallet()->amountOfResource(resource::kCoins)), "12345");
    EXPECT_EQ(DBZone::getZoneId(), 7);
}

// ---------------------------------------------------------------- damaged catalogues

class CatalogueCheck : public PersistenceTest {
protected:
    // An asset folder like the built one whose database.sqlite is damaged by sql
    // (or replaced by garbage when sql is empty).
    std::string damagedAssets(const std::string& sql, int n) {
        // Each case gets a numbered folder, so no case sees the database damaged for another.
        // Everything but the database is only linked to the built assets.
        const std::string dir = dataDir + "assets" + std::to_string(n) + "/";
        const std::string built = builtAsset().substr(0, builtAsset().rfind('/') + 1);
        std::filesystem::create_directories(dir);
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "database.sqlite")
                std::filesystem::create_symlink(entry.path(), dir + entry.path().filename().string());
        if (sql.empty()) {
            writeFile(dir + "database.sqlite", "SQLite format 3 and then nothing sensible at all");
        } else {
            // A real copy, because running the damaging SQL through a link would change the built
            // asset that the other tests use.
            std::filesystem::copy_file(builtAsset(), dir + "database.sqlite");
            execOnFile(dir + "database.sqlite", sql);
        }
        return dir;
    }
    // The SQL that does the damage and a piece of the message that must name it.
    struct Case {
        const char* sql;
        const char* problem;
    };
    // From an unreadable file to a subtle fault: in the last case every table is there and filled,
    // but the last zone points to a set that must be reported as unknown.
    static constexpr Case kCases[] = {
        {"", "not a readable database"},
        {"DELETE FROM zone", "the table zone is empty"},
        {"DELETE FROM opponent_set", "the table opponent_set is empty"},
        {"DROP TABLE hero", "the table hero is missing"},
        {"UPDATE zone SET opponent_set_id=999 WHERE zone_id=(SELECT max(zone_id) FROM zone)", "opponent set 999"},
    };
};

TEST_F(CatalogueCheck, AFirstStartRefusesACatalogueThatCannotWorkAndNamesTheProblem) {
    int n = 0;
    for (const Case& c : kCases) {
        // An empty data folder makes this a first start, with no earlier catalogue copy to fall
        // back on. It must be cleared before damagedAssets, which builds its folder inside it.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        assetsDir = damagedAssets(c.sql, n++);
        testing::internal::CaptureStderr();
        relaunch();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.problem), std::string::npos) << c.sql << ": " << printed;
        EXPECT_NE(printed.find("cannot start"), std::string::npos) << c.sql << ": " << printed;
        EXPECT_NE(game()->catalogueProblem.find(c.problem), std::string::npos) << c.sql;
        EXPECT_EQ(game()->battleNode, nullptr) << c.sql;
        // Neither a player file nor a zone setting may appear, so a later start with a good
        // catalogue still begins a new game.
        EXPECT_FALSE(std::filesystem::exists(playerFile())) << c.sql << ": progress was made from it";
        EXPECT_FALSE(settings()->hasKey(SettingsKeys::CurrentZoneId)) << c.sql;
    }
}

TEST_F(CatalogueCheck, ADamagedShippedCatalogueNeverReplacesTheLastGoodCopy) {
    const std::string good = readBytes(builtAsset());
    // A save with known coins and zone. The data folder is kept through all the cases, so the good
    // copy made by the first launch is there each time.
    execOnFile(playerFile(), "UPDATE resources SET amount='777' WHERE resourceid=1");
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 4);
    int n = 0;
    for (const Case& c : kCases) {
        assetsDir = damagedAssets(c.sql, n++);
        testing::internal::CaptureStderr();
        relaunch();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.problem), std::string::npos) << c.sql << ": " << printed;
        EXPECT_EQ(readBytes(dataDir + "BinaryDatabase/database.sqlite"), good) << c.sql;
        // The problem is printed but not kept here, since the game can be played from the good
        // copy; at a first start the same damage stops it.
        EXPECT_EQ(game()->catalogueProblem, "") << c.sql;
        startBattle();
        EXPECT_EQ(battle()->getZoneId(), 4) << c.sql;
        EXPECT_EQ(battle()->getOpponentCount(), 10) << c.sql;
        EXPECT_EQ(CC::getTextForValue(wallet()->amountOfResource(resource::kCoins)), "777") << c.sql;
    }
}

// ---------------------------------------------------------------- statements

TEST_F(PersistenceTest, AKeptStatementStillRunsInsideALoopOverItselfAndAfterAReopen) {
    const char* sql = "SELECT resourceid FROM resources ORDER BY resourceid";
    const std::vector<int> all = statement::queryIds(game()->getPlayerDatabase(), sql);
    ASSERT_EQ(all.size(), 7u);
    Statement outer(game()->getPlayerDatabase(), sql);
    int rows = 0;
    // The inner query has the same SQL text as the running one. If both shared one prepared
    // statement, the inner run would move the outer cursor, and the loop would not see its 7 rows
    // once each.
    while (outer.step()) {
        ++rows;
        EXPECT_EQ(statement::queryIds(game()->getPlayerDatabase(), sql), all);
    }
    EXPECT_EQ(rows, 7);
    // The connection goes while the statement is still borrowed; a new one
    // (perhaps at the same address) prepares its own.
    relaunch();
    EXPECT_EQ(statement::queryIds(game()->getPlayerDatabase(), sql), all);
}

TEST_F(PersistenceTest, ThePlayerDatabaseKeepsAWriteAheadLogAndTheCatalogueStaysAsShipped) {
    // Write-ahead mode is stored in the database file, so a separate connection sees it too.
    EXPECT_EQ(textOnFile(playerFile(), "PRAGMA journal_mode"), "wal");
    relaunch();
    // Compared byte for byte after a second start: even switching the journal mode would rewrite
    // the catalogue's header and show up here.
    EXPECT_EQ(readBytes(dataDir + "BinaryDatabase/database.sqlite"), readBytes(builtAsset()));
}
