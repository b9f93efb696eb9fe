#include "data/Statement.h"

#include <climits>

#include "data/StoredValues.h"

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (db_ == nullptr || sql == nullptr) return;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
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
    lastResult_ = sqlite3_step(stmt_);
    return lastResult_ == SQLITE_ROW;
}

bool Statement::run() {
    step();
    return lastResult_ == SQLITE_DONE || lastResult_ == SQLITE_ROW;
}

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
    return static_cast<int>(sqlite3_last_insert_rowid(db));
}

bool execute(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    return st.prepared() && st.run();
}

}  // namespace statement
