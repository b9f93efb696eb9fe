/*
 * Runs SQL on SQLite connections while reusing compiled statements. A Statement borrows the kept
 * entry for its connection and text, or prepares one, then takes binds in order, steps, and is
 * read by column; its destructor returns or finalizes it. Steps that may write pass through one
 * process-wide watcher, which can refuse them and hears how they ended. The statement cache is
 * shared by the whole process without locking, and forgetConnection must empty a connection's part
 * of it before that connection closes.
 */
#include "data/Statement.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/Database.h"
#include "data/StoredValues.h"

namespace {

// Null is a constant initializer, set before any dynamic initialization, so a watcher installed by
// another file's static initializer is not overwritten.
statement::WriteWatcher* s_writeWatcher = nullptr;

// Per connection, per SQL text. A Statement holds its entry while it borrows
// it, so a connection closed meanwhile leaves the finalize to the borrower.
struct TextHash {
    using is_transparent = void;
    // With is_transparent and equal_to<>, a lookup by string_view builds no temporary std::string.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using KeptMap = std::unordered_map<std::string, std::shared_ptr<statement::Kept>, TextHash, std::equal_to<>>;
std::unordered_map<sqlite3*, KeptMap>& kept() {
    static std::unordered_map<sqlite3*, KeptMap> map;
    return map;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (db_ == nullptr || sql == nullptr) return;
    KeptMap& map = kept()[db_];
    auto it = map.find(std::string_view(sql));
    if (it != map.end() && !it->second->inUse) {
        stmt_ = it->second->stmt;
        it->second->inUse = true;
        borrowed_ = it->second;
        return;
    }
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        database::reportFailure(db_, sqlite3_errcode(db_));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return;
    }
    // The same text already borrowed (a query inside a loop over itself):
    // this one stays our own and is finalized at the end.
    if (it != map.end()) return;
    auto entry = std::make_shared<statement::Kept>();
    entry->stmt = stmt_;
    entry->inUse = true;
    borrowed_ = entry;
    map.emplace(sql, std::move(entry));
}

Statement::~Statement() {
    if (stmt_ == nullptr) return;
    // Reset ends the statement's read of the database, so a checkpoint or a
    // writer is not held up by a statement at rest.
    sqlite3_reset(stmt_);
    // An orphaned entry has already left the map, so nobody else would finalize it; an unborrowed
    // statement is likewise this object's own.
    if (borrowed_ && !borrowed_->orphaned) {
        // sqlite3_reset keeps bound values, so without this the next borrower could run with old
        // ones.
        sqlite3_clear_bindings(stmt_);
        borrowed_->inUse = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

Statement& Statement::bind(int value) {
    if (stmt_ != nullptr) sqlite3_bind_int(stmt_, nextParam_, value);
    ++nextParam_;
    return *this;
}

Statement& Statement::bind(int64_t value) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, nextParam_, value);
    ++nextParam_;
    return *this;
}

Statement& Statement::bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text now; the const char* overload passes a temporary
    // string that is gone before step().
    if (stmt_ != nullptr) sqlite3_bind_text(stmt_, nextParam_, value.c_str(), -1, SQLITE_TRANSIENT);
    ++nextParam_;
    return *this;
}

Statement& Statement::bind(const char* value) { return bind(std::string(value ? value : "")); }

bool Statement::step() {
    readColumn_ = 0;
    if (stmt_ == nullptr) {
        lastResult_ = SQLITE_MISUSE;
        return false;
    }
    // SQLite counts ROLLBACK and COMMIT as read-only but BEGIN IMMEDIATE as a write, so a rollback
    // still runs while the watcher refuses writes.
    statement::WriteWatcher* watcher = sqlite3_stmt_readonly(stmt_) ? nullptr : s_writeWatcher;
    if (watcher && watcher->beforeWrite(db_)) {
        lastResult_ = SQLITE_BUSY;
        return false;
    }
    lastResult_ = sqlite3_step(stmt_);
    if (lastResult_ != SQLITE_ROW && lastResult_ != SQLITE_DONE) {
        database::reportFailure(db_, lastResult_);
        if (watcher) watcher->writeFailed(db_, lastResult_);
    } else if (watcher) {
        watcher->writeLanded(db_);
    }
    return lastResult_ == SQLITE_ROW;
}

bool Statement::run() {
    step();
    // step() returns false for both a finished write and a failure, so the result code decides.
    return lastResult_ == SQLITE_DONE || lastResult_ == SQLITE_ROW;
}

// A stored 4294967301 reads as 2147483647, where plain truncation would give 5.
int Statement::columnInt(int column) const { return stored::clampInt(columnInt64(column), INT_MIN, INT_MAX); }

int64_t Statement::columnInt64(int column) const {
    if (stmt_ == nullptr) return 0;
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::columnText(int column) const {
    if (stmt_ == nullptr) return std::string();
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

Statement& Statement::read(int& value) {
    value = columnInt(readColumn_++);
    return *this;
}

Statement& Statement::read(int& value, int lo, int hi) {
    value = stored::clampInt(columnInt64(readColumn_++), lo, hi);
    return *this;
}

Statement& Statement::read(int64_t& value) {
    value = columnInt64(readColumn_++);
    return *this;
}

Statement& Statement::read(std::string& value) {
    value = columnText(readColumn_++);
    return *this;
}

std::string Statement::errorMessage() const {
    if (db_ == nullptr) return "no database connection";
    const char* message = sqlite3_errmsg(db_);
    return message ? message : "";
}

namespace statement {

std::vector<int> queryIds(sqlite3* db, const char* sql) {
    std::vector<int> ids;
    Statement st(db, sql);
    while (st.step()) ids.push_back(st.columnInt(0));
    return ids;
}

int insertReturningId(Statement& insert, sqlite3* db) {
    if (!insert.prepared() || db == nullptr) return 0;
    if (!insert.run()) return 0;
    // SQLite keeps this id per connection, so db must be the one the insert was prepared on, and
    // it is read before another insert can replace it.
    return static_cast<int>(sqlite3_last_insert_rowid(db));
}

bool execute(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    return st.prepared() && st.run();
}

void forgetConnection(sqlite3* db) {
    auto it = kept().find(db);
    if (it == kept().end()) return;
    for (auto& [sql, entry] : it->second) {
        if (entry->inUse) entry->orphaned = true;  // its Statement finalizes it
        else sqlite3_finalize(entry->stmt);
    }
    // The borrower's shared_ptr keeps an orphaned entry alive past this. Erasing also stops a
    // later connection at the same address from finding finalized statements.
    kept().erase(it);
}

}  // namespace statement

void statement::setWriteWatcher(WriteWatcher* watcher) { s_writeWatcher = watcher; }
