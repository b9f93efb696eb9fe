#pragma once
// Opening, checking and closing the two SQLite files of the game.
//
// The player database runs in write-ahead-log mode with synchronous=NORMAL:
// a commit is an append to the log, which the kernel keeps when the process
// dies, so every change is committed at once and survives a kill; the disk
// syncs come at the log's checkpoints only (a power cut may undo the last
// moments of play, never tear the file). Both connections wait up to five
// seconds (setLockWait) for a lock held by another process before a statement
// gives up.
//
// A player file that SQLite cannot read as a database is set aside with its
// -wal, -shm and -journal files, as the settings store does with a damaged
// settings file, and the caller makes a new copy. A catalogue that cannot be
// played (not a database, a table missing or empty, a zone without its
// opponent set) is named by catalogueProblem(); the game refuses to play it.
//
// Every failure of a statement is reported once per file and kind in a run, on
// standard error, with what it means for the player.
#include <sqlite3.h>

#include <string>

namespace database {

constexpr int kBusyTimeoutMs = 5000;

// How long a statement waits for a lock another program holds, in
// milliseconds: for every connection open now and every later one. Tests
// shorten it so that a held lock fails at once.
void setLockWait(int milliseconds);
int lockWait();

// Sets the player database at path aside when SQLite cannot read it as a
// sound database; true when it did. Call before a new copy is made and opened.
bool setAsideIfDamaged(const std::string& path);
// The player database at path, open and ready (journal, syncs, lock timeout,
// and the settings of a change that a kill cut short applied again, see
// SaveTransaction); null when the file is missing or cannot be opened.
sqlite3* openPlayer(const std::string& path);
// The catalogue at path, open read-write in SQLite's default journal (the
// copy stays byte-identical to the shipped file); null when it cannot be opened.
sqlite3* openCatalogue(const std::string& path);
// Finalizes the connection's kept statements and closes it; db becomes null.
void close(sqlite3*& db);

// What makes a catalogue unplayable, in words for the player ("the table zone
// is empty"), or "" when it can be played.
std::string catalogueProblem(sqlite3* db);
// The same for the bytes of a database file (the shipped asset before it is copied).
std::string catalogueProblem(const void* bytes, size_t size);

// Writes the catalogue copy: a temporary file renamed over the old copy, so a
// kill leaves the old copy or the new one. It is not synced: the next start
// compares it with the shipped file and writes it again when it differs.
bool writeCatalogueCopy(const std::string& path, const void* bytes, size_t size);
// Writes a new player database from the catalogue's bytes, already in
// write-ahead-log mode (the header says so), atomically and synced: it holds
// the player's first rows from now on.
bool writePlayerCopy(const std::string& path, const void* bytes, size_t size);

// Moves path and its -wal, -shm and -journal files aside under one new name;
// the new name of the main file, or "" when it could not be moved.
std::string setAside(const std::string& path);

// True when the player database holds progress: an amount of the wallet away
// from its first-run value. A missing users row with progress is a damaged
// save, not a first run.
bool hasProgress(sqlite3* player);

// Statements call this when a step or a prepare fails: one line on standard
// error per file and kind of failure in a run, saying what it means for the player.
void reportFailure(sqlite3* db, int code);
// Why a save failed, in the player's words ("the disk is full", "another
// program is using the save"), for a result code of SQLite.
std::string playerReason(int code);
// Forgets what was reported (tests, a new run in the same process).
void forgetReports();

}  // namespace database
