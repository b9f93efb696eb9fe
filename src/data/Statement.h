#pragma once
// The one way the record classes talk to SQLite: prepare on a connection,
// bind values from parameter 1 upward, step, read columns by position, and
// finalize when the object goes away. No SQL text is ever built from data;
// every value goes through a bind.
//
//   Statement st(db, "SELECT * FROM hero WHERE hero_id=?");
//   st.bind(id);
//   if (st.step()) { st.read(heroId).read(name).read(kind); }
//
// A statement that fails to prepare (no connection, bad SQL) is "dead": binds
// are ignored, step() yields no row and run() reports failure, so a load gives
// the caller's not-found defaults and an id query an empty list. Failures are
// reported once per file and kind in a run (database::reportFailure).
//
// Prepared statements are kept per connection and SQL text for the whole run
// (preparing costs more than most steps); a Statement borrows the kept one and
// hands it back reset and unbound. database::close() finalizes them.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace statement {
// A prepared statement kept for its connection and SQL text.
struct Kept {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    bool orphaned = false;  // its connection closed while it was borrowed
};

// Hears of every write a Statement runs. The save transaction is the one
// watcher (it installs itself): a change's first failed write ends the
// change, and a lone write that fails is put back, while this helper knows
// nothing of changes.
class WriteWatcher {
public:
    virtual ~WriteWatcher() = default;
    // A write is about to run on db; true refuses it (it does not run and
    // its step answers SQLITE_BUSY).
    virtual bool beforeWrite(sqlite3* db) = 0;
    virtual void writeLanded(sqlite3* db) = 0;
    // The write ended with that result code.
    virtual void writeFailed(sqlite3* db, int code) = 0;
};
// The watcher of every later write (null: none).
void setWriteWatcher(WriteWatcher* watcher);
}  // namespace statement

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }

    // Binds the next parameter (1, 2, 3, ...). Texts are copied by SQLite.
    Statement& bind(int value);
    Statement& bind(int64_t value);  // wall-clock stamps
    Statement& bind(const std::string& value);
    Statement& bind(const char* value);
    // Binds every text of a list in order (the ext1..ext9 columns).
    template <class Texts>
    Statement& bindAll(const Texts& texts) {
        for (const auto& t : texts) bind(t);
        return *this;
    }

    // One step. True when it produced a row (SQLITE_ROW); the read cursor
    // goes back to column 0.
    bool step();
    // Steps once for a write; true when SQLite reports the change done.
    bool run();
    // The result code of the last step (SQLITE_ROW, SQLITE_DONE, SQLITE_ERROR...).
    int lastResult() const { return lastResult_; }

    // Column access by position; a NULL text reads as "". An integer beyond
    // the int range (a damaged or edited file) reads as the nearest int, not
    // as its low 32 bits.
    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    std::string columnText(int column) const;
    int columnCount() const;

    // Sequential reads from the current row: column 0, 1, 2, ...
    Statement& read(int& value);
    Statement& read(int64_t& value);
    // An id, level or counter, brought into [lo, hi].
    Statement& read(int& value, int lo, int hi);
    Statement& read(std::string& value);
    template <class Texts>
    Statement& readAll(Texts& texts) {
        for (auto& t : texts) read(t);
        return *this;
    }
    // Jumps the read cursor (for columns a class does not keep).
    Statement& skip(int columns = 1) {
        readColumn_ += columns;
        return *this;
    }

    // The connection's error message ("" without a connection).
    std::string errorMessage() const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<statement::Kept> borrowed_;  // the kept statement; null: this one is our own
    int nextParam_ = 1;
    int readColumn_ = 0;
    int lastResult_ = SQLITE_MISUSE;
};

namespace statement {

// Column 0 of every row of a query, as ints, in the query's order.
// Bound values (optional) are ints.
std::vector<int> queryIds(sqlite3* db, const char* sql);

// Runs a prepared-and-bound INSERT once: the new row id, or 0 when the step
// failed (SQLITE_ERROR or any other failure) or the statement is dead.
int insertReturningId(Statement& insert, sqlite3* db);

// Runs a statement with no parameters and no wanted rows; true when done.
bool execute(sqlite3* db, const char* sql);

// Finalizes the statements kept for a connection that is about to close.
void forgetConnection(sqlite3* db);

}  // namespace statement
