#pragma once
// One change that spans the player database and the settings store: it lands
// whole or not at all, whenever the process dies.
//
//   SaveTransaction t;                                   // BEGIN IMMEDIATE
//   t.setInteger(SettingsKeys::CurrentOpponentIndex, 4); // settings of the change
//   Resources::sharedManager()->addResource(resource::kCoins, reward);  // rows, as usual
//   t.commit();                                          // both, or neither
//
// The database is the point of truth for the pair. Inside one SQLite
// transaction go the rows (written through the usual record classes, which
// use the same connection) and, in the table pending_settings, the settings
// values of the change. COMMIT makes both safe from a kill in one step. Then
// the settings are applied (one batch of the store) and the pending rows
// deleted. A kill before COMMIT leaves neither half; a kill after it leaves
// the pending rows, which the next start applies (database::openPlayer)
// before anything reads the settings. Values are absolute, so applying them a
// second time changes nothing. (A power cut, which neither store syncs
// against at every change, may undo the last moments of either.)
//
// Transactions nest: an inner one joins the outermost, whose commit lands all
// of them. One that ends without commit() is rolled back with its rows and its
// settings (an inner one takes the outermost down with it). Main thread only.
//
// A change that cannot land (a lock held past the wait, a full disk, a write
// refused) changes nothing, in memory either: the first failed write ends the
// change's writes, the rows are rolled back, and the loaded game data (the
// wallet and the lists of heroes, skills, artifacts and achievements) read the
// disk again in place, so every object a screen holds stays alive and shows
// what is saved. restored() then tells the screens; problem() tells the player
// why the game could not save, once until a change lands again. A change
// abandoned without commit() is put back the same way, without a word. A row
// written on its own, outside any change, that fails is put back the same
// way at the start of the next frame.
//
// A key the change holds must not be written straight to the settings store
// while the change is open: the change's value would overwrite it at the
// commit. Write it through a SaveTransaction, which joins the open one (the
// position writes of DBZone do so by themselves).
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/UserDefault.h"

#include "engine/Signal.h"

class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Settings that land with the rows. A key set twice keeps its last value.
    void setInteger(const std::string& key, int64_t value);
    void setBool(const std::string& key, bool value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    // True when the rows and the settings landed (for an inner transaction:
    // when it joined the outer one, which still has to land). False: nothing
    // of the change was written, and the failure was reported on stderr.
    bool commit();

    // True while a transaction is open in this process.
    static bool inProgress();
    // A row write of the open change was asked for (every Statement's write
    // reports here, through statement::WriteWatcher): a
    // change that ends without landing then has rows in memory to put back.
    static void noteWrite(sqlite3* db);
    // A write landed (reported the same way): outside a change, the save can
    // be written again.
    static void noteLandedWrite(sqlite3* db);
    // A write of the open change failed with that result code: the change
    // cannot land, and no later write of it runs (reported the same way).
    static void noteFailedWrite(sqlite3* db, int code);

    // Fired after a change that did not land was rolled back: screens show
    // the saved values. True when it had written rows, so the game data in
    // memory read the disk again; false for a change of settings alone (the
    // settings were never applied, but a screen may have moved ahead of
    // them). Both signals fire once the outermost change object is gone.
    static engine::Signal<bool>& restored();
    // Why the game could not save, in the player's words ("the disk is full"),
    // fired at the first failed change and not again until a change lands;
    // then fired with "" (saving works again).
    static engine::Signal<const std::string&>& problem();
    // The reason told and still standing, or "".
    static const std::string& currentProblem();
    // True while an open change could not begin on this connection: its row
    // writes must not land one by one without their settings.
    static bool refusesWritesOn(sqlite3* db);

    // Creates the table of pending settings in the player database (kept by
    // every later start; old saves get it on their first start).
    static void prepareDatabase(sqlite3* db);
    // Applies the settings of a change whose commit landed but whose settings
    // may not have (a kill in between), then clears them; how many there were.
    static int replayPending(sqlite3* db);

    // Writes the rows of a whole saved game's settings into db (a save being
    // imported): its replay replaces every setting of the store by these, so
    // the database and the settings land as one with the database's commit.
    static bool stageWholeSettings(sqlite3* db, const std::vector<engine::UserDefault::Entry>& entries);
    // The pending settings db holds (replacesAll: they replace the whole
    // store); false when it holds none.
    static bool pendingSettings(sqlite3* db, std::vector<engine::UserDefault::Entry>& settings, bool& replacesAll);

private:
    bool outermost_ = false;
    bool finished_ = false;
};
