// Every change that writes the save, made while the save cannot be written:
// another program holds the database's write lock, or the disk is full (a
// file layer under SQLite that refuses writes to the player's files). The
// change must leave memory equal to the disk (nothing paid, nothing half
// landed), crash nothing (the sanitizer build runs this), keep the panel that
// made it usable, tell the player on screen, once, why the game could not
// save, and land whole when it is tried again once the save can be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "RenderCheck.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBArtifact.h"
#include "data/DBZone.h"
#include "data/Database.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "engine/Label.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AchievementList.h"
#include "panels/AdsAnimation.h"
#include "panels/AlertView.h"
#include "panels/ArtifactList.h"
#include "panels/ArtifactUpdatePanel.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/HeroSoulPanel.h"
#include "panels/HeroUpgradeList.h"
#include "panels/InAppPurchase.h"
#include "panels/OfflineEarning.h"
#include "panels/SkillButton.h"
#include "panels/SkillList.h"

namespace {

using CC = ClickerCalculation;

BigNumber num(const std::string& t) { return CC::getValueForText(t); }

// ---------------------------------------------------------------- a disk that fills up

// A file layer over the default one that, while `g_full` is set, answers
// every write to a file whose path starts with `g_watched` as a full disk.
std::atomic<bool> g_full{false};
// Compared as a prefix when a file is opened, so SQLite's side files (the same path with
// "-journal" or "-wal" added) count as watched along with the database itself. Empty means that no
// file is watched.
std::string g_watched;
// The layer that was the default before the shim. Non-null also marks the shim as installed.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_shim;

// SQLite allocates szOsFile raw bytes for each open file and hands them round as a sqlite3_file*.
// `base` must therefore stay the first member, so that the casts in shim() hold, and the default
// layer's own file structure lies in the same block straight after this one.
struct ShimFile {
    sqlite3_file base;
    bool watched;
    // The first byte after this struct, which exists only because installShim() asks for
    // sizeof(ShimFile) more than the default layer needs.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    // Both conditions are read at the time of the write, so setting or clearing `g_full` takes
    // effect on files that are already open. No byte reaches the real file when the write is
    // refused.
    if (g_full && shim(f)->watched) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
// Truncating, syncing and locking are passed on even while the disk counts as full; the refused
// write is the one sign of it that SQLite gets.
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared-memory calls are what SQLite needs for a write-ahead log, so a database in that mode
// also opens through the shim.
int xShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, n, w, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }

// Version 2: no memory-mapped reads or writes, so every write goes through xWrite.
const sqlite3_io_methods kMethods = {2,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     nullptr,
                                     nullptr};

// Opens the real file inside the shim's block and puts the shim's methods in front of it. Whether
// the file is watched is settled here, once, so `g_watched` has to be set before the game opens
// its save; setting it later leaves files already open as they were.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = shim(f);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Null until
    // the real open has succeeded means that no forwarding call reaches a file that was never
    // opened.
    file->base.pMethods = nullptr;
    // The default layer gets its own sqlite3_vfs, not the shim's, so it finds the pAppData that
    // installShim() clears in the copy.
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK || file->real()->pMethods == nullptr) return rc;
    // SQLite passes a null name for temporary files, which are then not watched. rfind with start
    // 0 matches only at the beginning, which makes this a "starts with" test.
    file->watched = name != nullptr && !g_watched.empty() && std::string(name).rfind(g_watched, 0) == 0;
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

void installShim() {
    // The shim becomes the default layer, so a second run would find the shim itself as the "real"
    // one, and every forwarded open would call itself without end. It stays registered for the
    // rest of the process.
    if (g_real != nullptr) return;
    g_real = sqlite3_vfs_find(nullptr);
    // Starting from a copy keeps the default layer's other entry points, such as deleting files
    // and reading the clock; only opening is replaced.
    g_shim = *g_real;
    g_shim.zName = "fills-up";
    // Room for both structures in one block: this one in front, the default layer's behind it.
    // Without the sum, real() would point past the allocation.
    g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.xOpen = xOpen;
    g_shim.pAppData = nullptr;
    // The 1 makes this the default layer, so connections opened without naming a layer go through
    // it from now on, including the game's and those of this test.
    sqlite3_vfs_register(&g_shim, 1);
}

// ---------------------------------------------------------------- what is where

// The saved game as text, row by row, from the player database on disk
// (through a connection of its own) or from the game's memory.
std::string onDisk(const std::string& file) {
    sqlite3* db = nullptr;
    std::ostringstream out;
    // Read-only, so the saved state can be read while another connection holds the write lock. The
    // text returned on failure cannot equal what inMemory() writes, so a save that will not open
    // fails the comparison.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<no database>";
    // Each row gives a kind, an id and one joined text, in the same order and format as
    // inMemory(). A wallet row with id 2, amount 1.5 and exponent 9 becomes "wallet 2: 1.5e9". A
    // column added to one side must be added to the other. In SQL a NULL part makes the whole
    // joined text NULL, which prints as empty.
    const char* queries[] = {
        "SELECT 'wallet', resourceid, amount || 'e' || amount_exp FROM resources ORDER BY resourceid",
        "SELECT 'hero', my_hero_id, my_hero_level || ' ' || my_hero_dps || 'e' || my_hero_dps_exp || ' ' || "
        "upgrade_list FROM my_hero ORDER BY my_hero_id",
        "SELECT 'skill', my_skill_id, my_level || ' ' || time_stamp || ' ' || cooldown_time_stamp || ' ' || "
        "is_active || ' ' || is_enable FROM my_skill ORDER BY my_skill_id",
        "SELECT 'artifact', my_artifact_id, artifact_id || ' ' || my_artifact_level FROM my_artifact ORDER BY "
        "my_artifact_id",
        "SELECT 'achievement', my_achieveid, achieve_current_step || ' ' || achieve_status FROM my_achieve ORDER BY "
        "my_achieveid"};
    for (const char* sql : queries) {
        sqlite3_stmt* st = nullptr;
        // A query that does not fit the tables leaves its error in the text, so it shows up as a
        // difference instead of as a list without rows.
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            out << "<" << sqlite3_errmsg(db) << ">\n";
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            out << sqlite3_column_text(st, 0) << " " << sqlite3_column_int(st, 1) << ": "
                << (sqlite3_column_text(st, 2) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) : "")
                << "\n";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out.str();
}

// Prints a list of the game in the order of its ids, as the ORDER BY of the queries does, whatever
// order the list itself has. `line` turns an item into a pair of id and text; if two items share
// an id, the first one is kept.
template <class T, class Line>
void listed(std::ostringstream& out, const char* kind, const std::vector<T*>& list, Line line) {
    std::map<int, std::string> rows;
    for (const T* item : list) rows.emplace(line(*item));
    for (const auto& [id, text] : rows) out << kind << " " << id << ": " << text << "\n";
}

// The counterpart of onDisk(): the same five blocks in the same order, so the two strings can be
// compared directly and a failed check prints the rows that differ. It reads the row objects that
// the game holds and does not touch the database.
std::string inMemory() {
    std::ostringstream out;
    std::map<int, std::string> wallet;
    for (const auto& row : Resources::sharedManager()->rows)
        wallet[row->resourceId] = row->amount + "e" + row->amountExp;
    for (const auto& [id, text] : wallet) out << "wallet " << id << ": " << text << "\n";
    GameApp* app = GameApp::sharedApplication();
    listed(out, "hero", app->heroList, [](const HeroData& h) {
        const DBMyHero& r = *h.myHero;
        return std::pair(
            r.myHeroId, std::to_string(r.myHeroLevel) + " " + r.myHeroDps + "e" + r.myHeroDpsExp + " " + r.upgradeList);
    });
    listed(out, "skill", app->skillList, [](const SkillData& k) {
        const DBMySKill& r = *k.mySkill;
        return std::pair(r.mySkillId, std::to_string(r.myLevel) + " " + std::to_string(r.timeStamp) + " " +
                                          std::to_string(r.cooldownTimeStamp) + " " + std::to_string(r.isActive) + " " +
                                          std::to_string(r.isEnable));
    });
    listed(out, "artifact", app->artifactList, [](const ArtifactData& a) {
        const DBMyArtifact& r = *a.myArtifact;
        return std::pair(r.myArtifactId, std::to_string(r.artifactId) + " " + std::to_string(r.myArtifactLevel));
    });
    listed(out, "achievement", app->achievementList, [](const AchievementData& a) {
        return std::pair(a.myAchieve->myAchieveId, a.myAchieve->achieveCurrentStep + " " + a.myAchieve->achieveStatus);
    });
    return out.str();
}

// True only if the node and each of its ancestors are visible and the chain ends at the running
// scene. A node that was taken off the scene, or a null one, counts as not drawn.
bool drawn(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == engine::Director::getInstance()->getRunningScene()) return true;
    }
    return false;
}

// Depth first, with the starting node itself checked before its children; the first match wins and
// null means that there is none.
engine::Node* findNamed(engine::Node* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->getName() == name) return from;
    for (engine::Node* child : from->getChildren())
        if (engine::Node* hit = findNamed(child, name)) return hit;
    return nullptr;
}

enum class Failure { Lock, DiskFull };

// The exact words the game is expected to use: the test compares them for equality with what
// SaveTransaction::problem() sends, and looks for them inside the notice on screen.
std::string reasonOf(Failure failure) {
    return failure == Failure::DiskFull ? "the disk is full" : "another program is using the save";
}

// Makes the save at a path unwritable while it is held, in one of the two ways.
class Blocker {
public:
    // A test that stops early at an ASSERT still gives back the lock and clears the full-disk
    // flag, which is global and would otherwise reach the next test.
    ~Blocker() { release(); }
    // Before the game starts: the file layer and a short lock wait.
    static void prepare(const std::string& file) {
        installShim();
        g_watched = file;
        // The test itself holds the lock and lets go only after the change has been tried, so a
        // longer wait could not succeed and would only slow each refused write.
        database::setLockWait(20);
    }
    // The shim stays installed but watches nothing, so files opened after this are written as
    // usual. The normal lock wait is put back because it is shared by the whole process.
    static void forget() {
        g_watched.clear();
        database::setLockWait(database::kBusyTimeoutMs);
        database::forgetReports();
    }
    // The ASSERTs leave only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE;
    // otherwise a test would go on with a save that can still be written.
    void hold(Failure failure, const std::string& file) {
        if (failure == Failure::DiskFull) {
            g_full = true;
            return;
        }
        ASSERT_EQ(sqlite3_open(file.c_str(), &other_), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything. Other
        // connections can still read, which onDisk() relies on while the failure lasts.
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Can be called any number of times: the tests call it, then TearDown, then the destructor.
    // The transaction it commits holds no change, so ending it only frees the lock.
    void release() {
        g_full = false;
        if (other_ == nullptr) return;
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
    }

private:
    sqlite3* other_ = nullptr;
};

class SaveFailureTest;

// One change of the table. prepare() sets the game up (the save can be
// written); act() is the player's (or the host's) action; poke() uses what
// the failed change left on screen, where a freed object would crash.
struct Change {
    // Also the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(SaveFailureTest&)> prepare;
    // Called three times on one game: twice while the save is refused and once when it works. It
    // must find its panel or object afresh or rely on one that the failed tries leave alive.
    std::function<void(SaveFailureTest&)> act;
    // May be null, as `landed` may; the test checks both before calling them. `prepare` and `act`
    // are called unchecked, so each row must supply them.
    std::function<void(SaveFailureTest&)> poke;
    // Once the retried change has landed: what it must have paid.
    std::function<void(SaveFailureTest&)> landed = nullptr;
    int tutorialGoalsDone = -1;  // -1: the first-run tutorial is over; else the goals done at the start
};
// GoogleTest finds these by argument type and prints the row's name and the kind of failure in its
// messages, not the raw bytes of the parameter.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
void PrintTo(Failure failure, std::ostream* out) { *out << (failure == Failure::Lock ? "locked" : "disk full"); }

// Runs one row of the table against one kind of failure. The rows' functions are not members and
// get the fixture by reference, so the helpers, the two panel pointers and the inherited members
// named below are public.
class SaveFailureTest : public GameFixture, public testing::WithParamInterface<std::tuple<Failure, Change>> {
public:
    // Set in the constructor, so the value stands before GameFixture launches the game.
    SaveFailureTest() { tutorialDone = std::get<1>(GetParam()).tutorialGoalsDone < 0; }
    using GameFixture::advance;
    using GameFixture::battle;
    using GameFixture::game;
    using GameFixture::relaunch;
    using GameFixture::runUntil;
    using GameFixture::settings;
    using GameFixture::wall;

    std::string playerFile() const { return dataDir + "database.sqlite"; }
    ClickerMarket* market() const { return ClickerMarket::sharedManager(); }
    void open(int tab) {
        market()->setButton(tab);
        advance(0.5);
    }
    // Looks at the direct children of the HUD only and returns the first of that type, or null
    // when the panel is not open.
    template <class Panel>
    Panel* panelOnHud() const {
        for (engine::Node* child : ZoneHud::sharedManager()->getChildren())
            if (auto* panel = dynamic_cast<Panel*>(child)) return panel;
        return nullptr;
    }
    void give(int id, const std::string& amount) { wallet()->addResource(id, num(amount)); }
    // A game at that zone, its first heroes hired, with coins and bucks.
    void playAtZone(int zone) {
        // The position is put into the settings first and the game started again, so that the
        // battle is built at that zone. The coins come before the hero levels, which are bought
        // with them.
        settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, zone);
        settings()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 3);
        relaunch();
        fightOn();
        give(resource::kCoins, "1e9");
        give(resource::kBucks, "1000");
        HeroList::buyHeroLevels(0, 10);
        HeroList::buyHeroLevels(1, 1);
    }
    // A failed ASSERT here returns to the caller, not out of the test; the ASSERT_NO_FATAL_FAILURE
    // round `prepare` is what stops the test.
    void fightOn() {
        ASSERT_TRUE(runUntil(gamefixture::fightOnScreen, 3.0));
        ASSERT_TRUE(runUntil([&] { return market()->getManaLabel() != nullptr; }, 1.0));
    }
    // Gives the position in the live skill list, which is what SkillList's calls take, not the
    // skill's id. It is -1 when the skill is missing; unlock() casts that to a huge size_t, so
    // at() throws there instead of reading outside the list.
    int skillIndex(int skillId) const {
        for (size_t i = 0; i < game()->skillList.size(); ++i)
            if (game()->skillList[i]->mySkill->skillId == skillId) return int(i);
        return -1;
    }
    // Unlocked, as its hero's first level does.
    void unlock(int skillId) {
        SkillData* s = game()->skillList.at(size_t(skillIndex(skillId)));
        s->mySkill->isEnable = 1;
        s->mySkill->updateDatabase();
    }
    void onBar(int skillId) {
        unlock(skillId);
        ASSERT_EQ(SkillList::putOnBar(skillIndex(skillId)), SkillList::BarAnswer::Done);
    }
    // A tap that kills the opponent on stage, played until it stands (the
    // next one, or the same one again when the kill was not saved).
    void tapKill() {
        // The stage takes a tap only when it is ready, damage is allowed, no attack is still
        // running and the opponent is alive. The same test is used before the tap and after the
        // kill.
        auto ready = [&] {
            return battle()->isTapReady() && battle()->isDamageAllowed() && !battle()->isAttackInProgress() &&
                   battle()->getOpponentState() == ZoneNode::kOpponentAlive;
        };
        ASSERT_TRUE(runUntil(ready, 6.0));
        battle()->tapOnBattle();
        // The dying state has to be seen first. Without this step the next wait could be met at
        // once by the opponent that was just tapped, and the function would return before the
        // kill.
        ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentDying; }, 3.0));
        ASSERT_TRUE(runUntil(ready, 6.0));
    }

    // The coins and bucks the player had before the change.
    void markWallet() {
        coinsBefore = wallet()->amountOfResource(resource::kCoins);
        bucksBefore = wallet()->amountOfResource(resource::kBucks);
    }
    // Each amount went up by `times` x the reward, no more and no less.
    void expectPaid(int id, const BigNumber& reward, int times) {
        // Any id other than coins is taken as bucks. With 1000 bucks marked, a reward of 10 and
        // `times` 3, the wallet must show 1030; both sides are compared as the text the game makes
        // of them.
        const BigNumber before = id == resource::kCoins ? coinsBefore : bucksBefore;
        const BigNumber want = CC::addition(before, CC::multiplication(reward, num(std::to_string(times))));
        EXPECT_EQ(CC::getTextForValue(wallet()->amountOfResource(id)), CC::getTextForValue(want));
    }
    BigNumber coinsBefore, bucksBefore;

    ArtifactUpdatePanel* artifactWindow = nullptr;
    OfflineEarning* offline = nullptr;

protected:
    void beforeLaunch() override {
        // Has to come before the game opens its save: the shim must already be the default layer,
        // and the path known, for the file to be marked as watched.
        Blocker::prepare(playerFile());
        // Writes the number of finished goals into this test's own data folder before launch. Both
        // singletons are dropped first so that the settings object is created with that folder as
        // its path, and the settings object is dropped again so that the launch creates a new one.
        if (const int done = std::get<1>(GetParam()).tutorialGoalsDone; done >= 0) {
            engine::FileUtils::destroyInstance();
            engine::FileUtils::getInstance()->setWritablePath(dataDir);
            engine::UserDefault::destroyInstance();
            engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::GoalTutorialIndex, done);
            engine::UserDefault::destroyInstance();
        }
    }
    void TearDown() override {
        // The save is made writable first, so the base class shuts the game down without the
        // failure in place.
        blocker_.release();
        Blocker::forget();
        GameFixture::TearDown();
    }

    void holdFailure() { blocker_.hold(std::get<0>(GetParam()), playerFile()); }
    void endFailure() { blocker_.release(); }
    std::string reason() const { return reasonOf(std::get<0>(GetParam())); }
    // The battle stands where the save says, with the hit points of that opponent.
    void expectBattleAtSavedPosition() {
        if (!battle()->isGameStarted()) return;  // the offline earnings stand before the fight
        EXPECT_EQ(battle()->getZoneId(), DBZone::getZoneId());
        EXPECT_EQ(battle()->getOpponentIndex(), DBZone::getOpponentIndex());
        // The expected hit points are worked out from the battle's own zone, index and boss flag,
        // so an opponent left over with another one's hit points is caught even when the position
        // is right.
        EXPECT_EQ(CC::getTextForValue(battle()->getMaxHitPoints()),
                  CC::getTextForValue(DBZone::getZoneHp(battle()->getZoneId(), battle()->getOpponentIndex(),
                                                        battle()->isBossOpponent())));
    }
    // Every skill button points at a skill of the live list.
    void expectSkillButtonsOnLiveSkills() {
        // Only the addresses are compared. A button left with a skill from a replaced list is
        // found without reading through the stale pointer.
        for (SkillButton* button : skillButtons()) {
            ASSERT_NE(button, nullptr);
            const auto& list = game()->skillList;
            EXPECT_NE(std::find(list.begin(), list.end(), button->getSkill()), list.end());
        }
    }

    Blocker blocker_;
};

// A game at zone 12 with that tab of the market open (0: none).
std::function<void(SaveFailureTest&)> atZone12(int tab = 0) {
    // `tab` is captured by value because the function returned outlives this call. Some rows call
    // the result themselves and then add steps of their own.
    return [tab](SaveFailureTest& t) {
        t.playAtZone(12);
        if (tab != 0) t.open(tab);
    };
}

// Null when the open panel is not the store, so callers assert before using it.
InAppPurchase* store(SaveFailureTest& t) { return dynamic_cast<InAppPurchase*>(t.market()->getCurrentPanel()); }

// Each row runs once for each kind of failure, so one new row adds two tests. `act` must change
// something that onDisk() lists; otherwise the retry looks as if it had not landed.
const Change kChanges[] = {
    {"KillReward",
     [](SaveFailureTest& t) {
         t.give(resource::kTapDamage, "1e6");
         t.fightOn();
     },
     [](SaveFailureTest& t) { t.tapKill(); }, nullptr},
    {"ArtifactLevelUp",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         {
             SaveTransaction change;
             ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[0]->artifactId);
             change.commit();
         }
         t.give(resource::kPrestige, "1e9");
         t.open(ClickerMarket::kArtifactList);
         // The window is given the artifact list panel, so that tab has to be open before this
         // line.
         t.artifactWindow = ArtifactUpdatePanel::create(ArtifactList::getInstance(), 0);
         ZoneHud::sharedManager()->addChild(t.artifactWindow, 1);
     },
     [](SaveFailureTest& t) { t.artifactWindow->upgradeCallBack(nullptr); },
     [](SaveFailureTest& t) {
         // Paging both ways after the refused level-up makes the window use its list again, where
         // a freed panel or artifact would show.
         t.artifactWindow->nextCallBack(nullptr);
         t.artifactWindow->prevCallBack(nullptr);
     }},
    {"ArtifactPurchase",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         t.give(resource::kPrestige, "1e9");
         t.open(ClickerMarket::kArtifactList);
     },
     [](SaveFailureTest&) { ArtifactList::getInstance()->buyArtifactFinal(); }, nullptr},
    {"ArtifactSlot", atZone12(ClickerMarket::kArtifactList),
     [](SaveFailureTest&) { ArtifactList::getInstance()->buySlotCallBack(nullptr); }, nullptr},
    {"PrestigeResetWithASkillOnTheBar",
     [](SaveFailureTest& t) {
         t.playAtZone(51);
         // Gives the reset a skill button to deal with. If a refused reset replaced the skills but
         // not the button, pressing the button afterwards would use a freed skill.
         t.onBar(skillEffect::kTapMultiple);
         t.open(ClickerMarket::kHeroSoulPanel);
     },
     [](SaveFailureTest&) { HeroSoulPanel::performReset(HeroSoulPanel::currentPrestigePoints()); },
     [](SaveFailureTest&) {
         for (SkillButton* button : skillBarButtons()) button->skillCallBack(nullptr);
     }},
    {"MerchantGoldBag", atZone12(ClickerMarket::kHeroSoulPanel),
     [](SaveFailureTest&) { HeroSoulPanel::buyDeal(HeroSoulPanel::kGoldBag); }, nullptr},
    {"MerchantAutoTapper", atZone12(ClickerMarket::kHeroSoulPanel),
     [](SaveFailureTest&) { HeroSoulPanel::buyDeal(HeroSoulPanel::kAutoTapper); }, nullptr},
    {"OfflineEarningsCollected",
     [](SaveFailureTest& t) {
         t.give(resource::kDps, "100");
         // The time of the last play is stored before the clock moves on by 3600 seconds, and the
         // game is started after that. In any other order there would be no time away to pay for.
         // The asserts below make sure that there is something to collect.
         t.settings()->setInteger64ForKey(SettingsKeys::LastTimePlay, GameApp::getTime());
         t.wall(3600);
         t.relaunch();
         t.advance(0.5);
         t.offline = OfflineEarning::existingPanel();
         ASSERT_NE(t.offline, nullptr);
         ASSERT_FALSE(CC::isNumberZero(t.offline->getTotal()));
     },
     [](SaveFailureTest& t) {
         ASSERT_NE(findNamed(t.offline, "btnCollect"), nullptr);
         t.offline->acceptCallBack(findNamed(t.offline, "btnCollect"));
     },
     nullptr},
    {"StoreExchange", atZone12(ClickerMarket::kInAppPurchase),
     [](SaveFailureTest& t) {
         ASSERT_NE(store(t), nullptr);
         // Plays the part of the tapped button, with its tag choosing the first row. The RefPtr
         // keeps the node alive until the callback has returned.
         engine::RefPtr<engine::Node> row(engine::Node::create());
         row->setTag(0);
         store(t)->buyCoinCallBack(row.get());
         ASSERT_FALSE(AlertView::visibleAlerts().empty());
         AlertView::visibleAlerts().back()->pressButton(1);  // YES
         t.advance(0.1);
     },
     nullptr},
    // Three videos watched, two of them while the save could not be written:
    // their rewards come once it can, each once.
    {"StoreVideoBucks",
     [](SaveFailureTest& t) {
         atZone12(ClickerMarket::kInAppPurchase)(t);
         // Marked after the zone is set up, because that step hands out coins and bucks which are
         // not part of the reward.
         t.markWallet();
     },
     [](SaveFailureTest& t) {
         ASSERT_NE(store(t), nullptr);
         // Called three times in all, twice refused and once saved, which is why the row expects 3
         // x 10 = 30 bucks at the end. Until then the wallet must not move.
         store(t)->provideContentForViewAdd("");
     },
     nullptr, [](SaveFailureTest& t) { t.expectPaid(resource::kBucks, num("10"), 3); }},
    {"VideoOfferCoins",
     [](SaveFailureTest& t) {
         atZone12()(t);
         t.markWallet();
     },
     [](SaveFailureTest&) {
         AdsAnimation* ads = AdsAnimation::sharedManager();
         // Settles the reward before the callbacks use it. The final check takes three times the
         // last value, so the value has to be the same in each of the three calls.
         ads->setCoinsValue();
         ads->coinsCallbackFinal();
         ads->provideContentForViewAdd("");
     },
     nullptr,
     [](SaveFailureTest& t) { t.expectPaid(resource::kCoins, AdsAnimation::sharedManager()->getCoinsValue(), 3); }},
    {"HeroUpgrade",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         t.game()->selectedHeroIndex = 0;
         t.market()->setButton(ClickerMarket::kHeroList);
         t.advance(0.5);
         ZoneHud::sharedManager()->loadStorePanel(ZoneHud::kHeroUpgradePanel);
         t.advance(0.2);
     },
     [](SaveFailureTest& t) {
         // Looked up again in each try: a refused purchase that closed the panel makes the next
         // try fail here.
         HeroUpgradeList* panel = t.panelOnHud<HeroUpgradeList>();
         ASSERT_NE(panel, nullptr);
         panel->buyComplete(0);
     },
     nullptr},
    {"HeroLevel", atZone12(ClickerMarket::kHeroList),
     [](SaveFailureTest& t) {
         auto* heroes = dynamic_cast<HeroList*>(t.market()->getCurrentPanel());
         ASSERT_NE(heroes, nullptr);
         heroes->levelUpdate(1);
     },
     nullptr},
    {"SkillFired",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         t.onBar(skillEffect::kTapMultiple);
     },
     [](SaveFailureTest&) { skillBarButtons().at(0)->skillCallBack(nullptr); }, nullptr},
    {"SkillPutOnTheBar",
     [](SaveFailureTest& t) {
         atZone12(ClickerMarket::kSkillList)(t);
         // Unlocked but not put on the bar, so any button found after the refused change was added
         // by it.
         t.unlock(skillEffect::kTapMultiple);
     },
     [](SaveFailureTest& t) { SkillList::putOnBar(t.skillIndex(skillEffect::kTapMultiple)); },
     [](SaveFailureTest&) { EXPECT_TRUE(skillBarButtons().empty()) << "a button for a skill not on the bar"; }},
    {"SkillTakenOffTheBar",
     [](SaveFailureTest& t) {
         atZone12(ClickerMarket::kSkillList)(t);
         t.onBar(skillEffect::kTapMultiple);
     },
     [](SaveFailureTest& t) { SkillList::takeOffBar(t.skillIndex(skillEffect::kTapMultiple)); },
     [](SaveFailureTest&) { EXPECT_EQ(skillBarButtons().size(), 1u); }},
    // A row written on its own, outside any change (a tap's progress towards its achievement).
    {"TapProgress", atZone12(),
     [](SaveFailureTest& t) {
         t.battle()->tapOnBattle();
         t.advance(0.2);
     },
     nullptr},
    {"SkillLevel",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         t.onBar(skillEffect::kTapMultiple);
         t.open(ClickerMarket::kSkillList);
     },
     [](SaveFailureTest&) { SkillList::buyUpgradeStep(0, false); }, nullptr},
    {"AchievementReward",
     [](SaveFailureTest& t) {
         t.playAtZone(12);
         // The first step of the first achievement reached, its reward waiting.
         AchievementData* a = t.game()->achievementList.at(0);
         // One mark per step, joined by semicolons: with three steps the text is "1;0;0". It is
         // written to the database too, because memory and disk must be equal before the change
         // starts.
         std::string status = "1";
         for (size_t i = 1; i < a->statuses.size(); ++i) status += ";0";
         a->myAchieve->achieveStatus = status;
         a->myAchieve->updateDatabase();
         a->updateAchieveStatus();
         ZoneHud::sharedManager()->loadStorePanel(ZoneHud::kAchievementPanel);
         t.advance(0.2);
     },
     [](SaveFailureTest& t) {
         // Stops at the first achievement that pays, so one call collects at most one reward. If
         // none pays, nothing changes on disk and the test fails at the retry.
         for (size_t i = 0; i < t.game()->achievementList.size(); ++i)
             if (AchievementList::collectReward(int(i))) return;
     },
     nullptr},
    // The tutorial's steps land with the change that makes them.
    {"TutorialKillStep",
     [](SaveFailureTest& t) {
         t.give(resource::kTapDamage, "1e6");
         t.fightOn();
     },
     [](SaveFailureTest& t) { t.tapKill(); }, nullptr, nullptr, 0},
    {"TutorialLastStep",  // the first goal (the kill) done: the hero's level is the last step
     [](SaveFailureTest& t) {
         t.fightOn();
         t.give(resource::kCoins, "1e6");
         t.open(ClickerMarket::kHeroList);
     },
     [](SaveFailureTest& t) {
         auto* heroes = dynamic_cast<HeroList*>(t.market()->getCurrentPanel());
         // Without the hero list open this does nothing, and the retry is then reported as not
         // landed.
         if (heroes) heroes->levelUpdate(0);
     },
     nullptr, nullptr, 1},
};

// The order is fixed: set up, record the state, block the save, try twice, compare, free the save,
// try once more, then restart. The checks between blocking and freeing compare with `before`, and
// those after it with a fresh reading of the disk.
TEST_P(SaveFailureTest, AChangeThatCannotBeSavedChangesNothingSaysWhyAndCanBeRetried) {
    const Change& change = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(change.prepare(*this));
    advance(0.5);
    // The later checks compare both memory and disk with one text, `before`, which is only
    // meaningful if the two are equal at this point.
    ASSERT_EQ(inMemory(), onDisk(playerFile())) << "memory and disk differ before the change";
    const std::string before = onDisk(playerFile());
    const auto settingsBefore = settings()->entries();
    const int goalBefore = Goal::sharedManager() ? Goal::sharedManager()->getCurrentGoal() : -1;

    std::vector<std::string> told;
    // The listener holds a reference to `told`, so it is disconnected at the end of the test,
    // before the relaunch and before `told` goes away.
    const engine::SignalKey listening =
        SaveTransaction::problem().connect([&](const std::string& reason) { told.push_back(reason); });

    // Twice: the panel that made the change stays usable, and the player is told once.
    ASSERT_NO_FATAL_FAILURE(holdFailure());
    // Keeps the error output of the expected failures out of the test log; the captured text is
    // dropped. The capture has to be ended before another can begin.
    testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(change.act(*this));
        // Checked before any further time passes: memory has to be back at the saved state when
        // the action returns, not some frames later.
        EXPECT_EQ(inMemory(), before) << "attempt " << attempt << ": memory kept what the disk does not hold";
        advance(0.5);
        if (change.poke) change.poke(*this);
        advance(0.5);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(onDisk(playerFile()), before) << "a part of the change landed";
    EXPECT_EQ(inMemory(), before);
    // One entry after two refused tries, and after whatever `poke` set off: the signal is sent
    // when saving starts to fail, not for each refused write.
    EXPECT_EQ(told, std::vector<std::string>{reason()});
    engine::Label* notice = ZoneHud::sharedManager()->getSaveNotice();
    ASSERT_NE(notice, nullptr) << "the player was not told on screen";
    EXPECT_TRUE(drawn(notice));
    EXPECT_NE(notice->getString().find(reason()), std::string::npos) << notice->getString();
    // Over the battle, the market and the panel that made the change.
    render::expectShownInItsBox(notice->getParent(), "the save notice");
    // Only the tutorial step and the battle position are compared; other settings may change
    // freely. A key that did not exist before the change is passed over.
    for (const auto& entry : settings()->entries())
        if (entry.key == SettingsKeys::GoalTutorialIndex || entry.key == SettingsKeys::CurrentZoneId ||
            entry.key == SettingsKeys::CurrentOpponentIndex)
            for (const auto& old : settingsBefore)
                if (old.key == entry.key) {
                    EXPECT_EQ(entry.integer, old.integer) << entry.key;
                }
    expectBattleAtSavedPosition();
    expectSkillButtonsOnLiveSkills();
    if (Goal* goal = Goal::sharedManager()) {
        EXPECT_EQ(goal->getCurrentGoal(), goalBefore) << "the tutorial moved on without its step";
    }
    // The battle goes on over what the failed change left behind.
    for (int tap = 0; tap < 5; ++tap) {
        // The save is still blocked during these taps, so the fight has to run on the restored
        // state.
        battle()->tapOnBattle();
        advance(0.3);
    }

    // Saving works again: the same action lands whole, and the notice goes.
    endFailure();
    // Read again after the block is lifted, so that the retry is measured against the disk as it
    // stands then and not against the older text.
    const std::string stillBefore = onDisk(playerFile());
    ASSERT_NO_FATAL_FAILURE(change.act(*this));
    advance(0.5);
    const std::string after = onDisk(playerFile());
    EXPECT_NE(after, stillBefore) << "the retried change did not land";
    EXPECT_EQ(inMemory(), after);
    if (change.landed) change.landed(*this);
    EXPECT_EQ(ZoneHud::sharedManager()->getSaveNotice(), nullptr);
    // Two signals over the whole test: the reason once when saving failed, and one more when it
    // worked again.
    EXPECT_EQ(told, (std::vector<std::string>{reason(), ""}));
    SaveTransaction::problem().disconnect(listening);

    // What landed is what the next start finds, paid once.
    relaunch();
    advance(0.5);
    // After the restart the lists have been loaded anew, so this shows that the landed rows can be
    // read back as they were written.
    EXPECT_EQ(inMemory(), onDisk(playerFile()));
    // A panel may still exist, but it must either have nothing to pay or be off the screen.
    if (OfflineEarning* panel = OfflineEarning::existingPanel()) {
        EXPECT_TRUE(CC::isNumberZero(panel->getTotal()) || !panel->getParent()) << "offline earnings offered again";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChange, SaveFailureTest,
                         testing::Combine(testing::Values(Failure::Lock, Failure::DiskFull),
                                          testing::ValuesIn(kChanges)),
                         [](const testing::TestParamInfo<SaveFailureTest::ParamType>& info) {
                             // Gives names such as Locked_KillReward or DiskFull_HeroLevel, which
                             // can be used to run a single case.
                             return std::string(std::get<0>(info.param) == Failure::Lock ? "Locked" : "DiskFull") +
                                    "_" + std::get<1>(info.param).name;
                         });

// A beaten boss whose move to the next zone cannot be saved: its reward is
// saved with the kill, so the boss is neither fought nor paid again; the
// fight waits at the saved position and moves on once the save can be written.
class ZoneChangeFailureTest : public GameFixture, public testing::WithParamInterface<Failure> {
protected:
    void beforeLaunch() override { Blocker::prepare(dataDir + "database.sqlite"); }
    void TearDown() override {
        blocker_.release();
        Blocker::forget();
        GameFixture::TearDown();
    }
    std::string coins() { return CC::getTextForValue(wallet()->amountOfResource(resource::kCoins)); }
    Blocker blocker_;
};

// The save is blocked only after the kill, so the reward lands and the move to the next zone is
// the part that fails.
TEST_P(ZoneChangeFailureTest, TheBeatenBossIsNotFoughtOrPaidAgain) {
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 12);
    relaunch();
    ASSERT_TRUE(runUntil(gamefixture::fightOnScreen, 3.0));
    // The first launch at zone 12 serves to learn how many opponents it has; the second starts at
    // the last of them. With 10 opponents the boss has index 9, and the saved index after its
    // defeat is 10.
    const int bossIndex = battle()->getOpponentCount() - 1;
    settings()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, bossIndex);
    relaunch();
    // The battle may not exist yet right after the relaunch, so the pointer is tested before it is
    // used.
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->isTapReady() && battle()->isBossFightRunning(); }, 3.0));
    wallet()->addResource(resource::kTapDamage, num("1e30"));

    battle()->tapOnBattle();
    ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() == ZoneNode::kOpponentDying; }, 3.0));
    // Read once the boss is dying, when its reward has been paid, and before the block starts.
    // Every later coin check compares with this sum.
    const std::string paid = coins();
    ASSERT_NO_FATAL_FAILURE(blocker_.hold(GetParam(), dataDir + "database.sqlite"));
    ASSERT_TRUE(runUntil([&] { return battle()->getOpponentState() != ZoneNode::kOpponentDying; }, 3.0));
    advance(3);  // a few tries of the move, each refused
    EXPECT_EQ(DBZone::getZoneId(), 12);
    // One past the last opponent: the saved position itself records that the boss is beaten, which
    // keeps it from being fought again while the move is refused.
    EXPECT_EQ(DBZone::getOpponentIndex(), bossIndex + 1);
    EXPECT_EQ(battle()->getZoneId(), 12);
    EXPECT_EQ(battle()->getOpponentIndex(), bossIndex + 1);
    EXPECT_FALSE(battle()->isTapReady());
    EXPECT_FALSE(battle()->isBossFightRunning());
    EXPECT_EQ(coins(), paid);
    ASSERT_NE(ZoneHud::sharedManager()->getSaveNotice(), nullptr);
    EXPECT_NE(ZoneHud::sharedManager()->getSaveNotice()->getString().find(reasonOf(GetParam())), std::string::npos);

    blocker_.release();
    // No tap and no call for the move here: the battle must try again by itself once the save can
    // be written.
    ASSERT_TRUE(runUntil([&] { return battle()->getZoneId() == 13 && battle()->isTapReady(); }, 5.0));
    EXPECT_EQ(DBZone::getZoneId(), 13);
    EXPECT_EQ(battle()->getOpponentIndex(), 0);
    // Moving to the next zone pays nothing more, so the sum is still the one from the kill.
    EXPECT_EQ(coins(), paid);
}

INSTANTIATE_TEST_SUITE_P(BothWays, ZoneChangeFailureTest, testing::Values(Failure::Lock, Failure::DiskFull),
                         [](const testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param == Failure::Lock ? "Locked" : "DiskFull");
                         });

}  // namespace
