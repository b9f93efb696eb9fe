#include "data/SaveTransaction.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/Database.h"
#include "data/GameData.h"
#include "data/Record.h"
#include "data/Statement.h"
#include "data/TextParse.h"
#include "engine/Assert.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"

namespace {

using Type = engine::UserDefault::Type;

struct Pending {
    std::string key;
    Type type = Type::Integer;
    std::string value;  // as stored in pending_settings
};

// The one open change of the process (transactions nest into it).
struct Open {
    int depth = 0;
    sqlite3* db = nullptr;
    bool began = false;
    bool failed = false;
    // BEGIN failed (a lock held past the wait): the change's row writes are
    // refused too, so none of them lands without the rest of the change.
    bool refusing = false;
    // The result code of the first write that failed (0: none failed).
    int failure = 0;
    // A row write was asked for (landed, failed or refused). A change without
    // one has nothing in memory to put back: its settings were never applied.
    bool touched = false;
    bool committing = false;
    std::vector<Pending> settings;
    // What the screens hear once the change is over (its object gone), so
    // that a listener may start a change of its own.
    bool tellRestored = false;
    bool rowsRead = false;
    bool tellProblem = false;
};
Open s_open;

// The reason the player was told, until a change lands again.
std::string s_problem;

// Every write of a Statement reports here: the open change keeps count of
// them, ends at its first failure, and refuses the writes of one that could
// not begin; a lone write that fails is put back.
struct Watcher final : statement::WriteWatcher {
    bool beforeWrite(sqlite3* db) override {
        SaveTransaction::noteWrite(db);
        return SaveTransaction::refusesWritesOn(db);
    }
    void writeLanded(sqlite3* db) override { SaveTransaction::noteLandedWrite(db); }
    void writeFailed(sqlite3* db, int code) override { SaveTransaction::noteFailedWrite(db, code); }
};
Watcher s_watcher;
// Installed whenever this file is part of the program, which it is wherever a
// change can be made.
[[maybe_unused]] const bool s_watching = (statement::setWriteWatcher(&s_watcher), true);

void put(const std::string& key, Type type, std::string value) {
    for (Pending& p : s_open.settings)
        if (p.key == key) {
            p.type = type;
            p.value = std::move(value);
            return;
        }
    s_open.settings.push_back({key, type, std::move(value)});
}

bool typeFromName(const std::string& name, Type& type) {
    for (Type t : {Type::Integer, Type::Boolean, Type::Float, Type::Text})
        if (name == engine::UserDefault::typeName(t)) {
            type = t;
            return true;
        }
    return false;
}

// The row that makes a replay replace the whole store (a saved game imported).
const char* const kReplaceAllKey = "*";
const char* const kReplaceAllType = "replace-all";

// Writes the values into the settings store as one batch; true when it reached the disk.
bool apply(const std::vector<Pending>& settings, bool replaceAll = false) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    engine::UserDefault::Batch batch;
    if (replaceAll)
        for (const auto& entry : store->entries()) batch.deleteValueForKey(entry.key);
    for (const Pending& p : settings) {
        switch (p.type) {
            case Type::Integer:
                batch.setInteger64ForKey(p.key, std::strtoll(p.value.c_str(), nullptr, 10));
                break;
            case Type::Boolean:
                batch.setBoolForKey(p.key, p.value == "1");
                break;
            case Type::Float:
                batch.setDoubleForKey(p.key, std::strtod(p.value.c_str(), nullptr));
                break;
            case Type::Text:
                batch.setStringForKey(p.key, p.value);
                break;
        }
    }
    return store->commit(batch);
}

// True when the stored text is a value of its type as put() writes it.
bool readable(const Pending& p) {
    switch (p.type) {
        case Type::Integer: {
            int64_t ignored = 0;
            return textParse::toInt64(p.value, ignored);
        }
        case Type::Boolean:
            return p.value == "0" || p.value == "1";
        case Type::Float: {
            char* end = nullptr;
            std::strtod(p.value.c_str(), &end);
            return !p.value.empty() && end && *end == '\0';
        }
        case Type::Text:
            return true;
    }
    return false;
}

void clearPending(sqlite3* db) { statement::execute(db, "DELETE FROM pending_settings"); }

// The change is over and nothing of it is on disk: memory follows the disk,
// the screens hear of it, and a failure of the disk is told once.
void putBack(int failure) {
    if (s_open.touched) {
        // Nothing writes while memory is read back: it is the disk's own state.
        s_open.refusing = true;
        GameData::restoreFromDisk();
        s_open.rowsRead = true;
    }
    s_open.tellRestored = true;
    if (failure == 0 || !s_problem.empty()) return;
    s_problem = database::playerReason(failure);
    s_open.tellProblem = true;
}

// A row written on its own, outside any change, failed: memory is ahead of
// the disk for that row. Reading the data again at once could pull a list
// from under the loop that wrote it, so it happens at the start of the next
// frame, where no caller is half way through.
bool s_lonePending = false;
void loneWriteFailed(int code) {
    if (s_lonePending) return;
    s_lonePending = true;
    engine::Director::getInstance()->getScheduler()->runOnMainThread([code] {
        s_lonePending = false;
        GameData::restoreFromDisk();
        SaveTransaction::restored().emit(true);
        if (!s_problem.empty()) return;
        s_problem = database::playerReason(code);
        SaveTransaction::problem().emit(s_problem);
    });
}

void landed() {
    if (s_problem.empty()) return;
    s_problem.clear();
    s_open.tellProblem = true;
}

// A row written on its own landed: the save can be written again. Told at
// the next frame, like a failure of such a write.
bool s_landedPending = false;
void loneWriteLanded() {
    if (s_problem.empty() || s_landedPending) return;
    s_landedPending = true;
    engine::Director::getInstance()->getScheduler()->runOnMainThread([] {
        s_landedPending = false;
        if (s_problem.empty() || s_lonePending) return;
        s_problem.clear();
        SaveTransaction::problem().emit(s_problem);
    });
}

}  // namespace

SaveTransaction::SaveTransaction() {
    if (s_open.depth++ > 0) return;
    outermost_ = true;
    s_open.db = record::player();
    s_open.failed = false;
    s_open.failure = 0;
    s_open.settings.clear();
    if (s_open.db == nullptr) {
        s_open.began = s_open.refusing = false;
        return;
    }
    // IMMEDIATE takes the write lock now (waiting up to the busy timeout), so
    // a lock held by another program fails here rather than at COMMIT.
    s_open.touched = s_open.committing = false;
    Statement begin(s_open.db, "BEGIN IMMEDIATE");
    s_open.began = begin.prepared() && begin.run();
    s_open.refusing = !s_open.began;
    if (!s_open.began) {
        s_open.failed = true;
        s_open.failure = begin.prepared() ? begin.lastResult() : sqlite3_errcode(s_open.db);
    }
}

SaveTransaction::~SaveTransaction() {
    // Changes nest: an inner one ends inside the outermost, which ends last.
    TB_ASSERT(s_open.depth > 0, "a change ends only after it began");
    TB_ASSERT(!outermost_ || s_open.depth == 1, "the outermost change ends after every change inside it");
    if (!finished_) {
        if (!outermost_) {
            s_open.failed = true;
        } else {
            if (s_open.began && !sqlite3_get_autocommit(s_open.db)) statement::execute(s_open.db, "ROLLBACK");
            s_open.began = false;
            // Rows written in memory before the change was given up go back too.
            if (s_open.db != nullptr) putBack(s_open.failure);
        }
    }
    if (--s_open.depth == 0) {
        s_open.db = nullptr;
        s_open.began = false;
        s_open.refusing = false;
        s_open.failure = 0;
        s_open.settings.clear();
        const bool tellRestored = std::exchange(s_open.tellRestored, false);
        const bool rowsRead = std::exchange(s_open.rowsRead, false);
        const bool tellProblem = std::exchange(s_open.tellProblem, false);
        if (tellRestored) restored().emit(rowsRead);
        if (tellProblem) problem().emit(s_problem);
    }
}

void SaveTransaction::setInteger(const std::string& key, int64_t value) {
    put(key, Type::Integer, std::to_string(value));
}

void SaveTransaction::setBool(const std::string& key, bool value) { put(key, Type::Boolean, value ? "1" : "0"); }

void SaveTransaction::setDouble(const std::string& key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    put(key, Type::Float, text);
}

void SaveTransaction::setString(const std::string& key, const std::string& value) { put(key, Type::Text, value); }

bool SaveTransaction::commit() {
    if (finished_) return false;
    finished_ = true;
    if (!outermost_) return !s_open.failed;
    TB_ASSERT(s_open.depth == 1, "the outermost change commits after every change inside it has ended");

    sqlite3* db = s_open.db;
    if (db == nullptr) return false;
    s_open.committing = true;
    bool ok = s_open.began && !s_open.failed && statement::execute(db, "DELETE FROM pending_settings");
    for (const Pending& p : s_open.settings) {
        if (!ok) break;
        Statement insert(db, "INSERT INTO pending_settings (key, type, value) VALUES (?, ?, ?)");
        insert.bind(p.key).bind(engine::UserDefault::typeName(p.type)).bind(p.value);
        ok = insert.run();
    }
    if (ok) {
        Statement end(db, "COMMIT");
        ok = end.run();
        if (!ok && s_open.failure == 0) s_open.failure = end.lastResult();
    }
    if (!ok) {
        // A COMMIT that failed (busy, disk full) leaves the transaction open;
        // a failed write may have ended it already.
        if (s_open.began && !sqlite3_get_autocommit(db)) statement::execute(db, "ROLLBACK");
        s_open.began = false;
        putBack(s_open.failure);
        return false;
    }
    s_open.began = false;
    landed();
    // Both halves survive a kill now; the settings follow. When the store could
    // not write them, the pending rows stay for the next start.
    if (!s_open.settings.empty() && apply(s_open.settings)) clearPending(db);
    return true;
}

bool SaveTransaction::inProgress() { return s_open.depth > 0; }

bool SaveTransaction::refusesWritesOn(sqlite3* db) { return s_open.refusing && db == s_open.db; }

void SaveTransaction::noteWrite(sqlite3* db) {
    if (s_open.depth > 0 && db == s_open.db && !s_open.committing) s_open.touched = true;
}

void SaveTransaction::noteLandedWrite(sqlite3* db) {
    if (s_open.depth == 0 && db != nullptr && db == record::player()) loneWriteLanded();
}

void SaveTransaction::noteFailedWrite(sqlite3* db, int code) {
    if (s_open.depth == 0) {
        if (db != nullptr && db == record::player()) loneWriteFailed(code);
        return;
    }
    if (db != s_open.db) return;
    // SQLite may have rolled the whole transaction back (a full disk, an I/O
    // error): a later write would land on its own, so none runs.
    s_open.failed = true;
    s_open.refusing = true;
    if (s_open.failure == 0) s_open.failure = code;
}

engine::Signal<bool>& SaveTransaction::restored() {
    static engine::Signal<bool> signal;
    return signal;
}

engine::Signal<const std::string&>& SaveTransaction::problem() {
    static engine::Signal<const std::string&> signal;
    return signal;
}

const std::string& SaveTransaction::currentProblem() { return s_problem; }

void SaveTransaction::prepareDatabase(sqlite3* db) {
    statement::execute(db, "CREATE TABLE IF NOT EXISTS pending_settings (key TEXT PRIMARY KEY, type TEXT, value TEXT)");
    replayPending(db);
}

namespace {

// The pending rows of db that can be applied; anyRow: whether there were rows at all.
std::vector<Pending> readPending(sqlite3* db, bool& replaceAll, bool& anyRow) {
    std::vector<Pending> settings;
    replaceAll = anyRow = false;
    Statement st(db, "SELECT key, type, value FROM pending_settings");
    while (st.step()) {
        anyRow = true;
        Pending p;
        p.key = st.columnText(0);
        if (p.key == kReplaceAllKey && st.columnText(1) == kReplaceAllType) {
            replaceAll = true;
            continue;
        }
        if (p.key.empty() || !typeFromName(st.columnText(1), p.type)) continue;
        p.value = st.columnText(2);
        // Only this class writes these rows; one it could not have
        // written (a damaged or edited file) is left out, not read as 0.
        if (!readable(p)) {
            std::fprintf(stderr,
                         "tapbattle: a saved change holds \"%s\" for the setting %s, which is not a %s value; "
                         "left out, the setting keeps what it had\n",
                         p.value.c_str(), p.key.c_str(), engine::UserDefault::typeName(p.type));
            continue;
        }
        settings.push_back(std::move(p));
    }
    return settings;
}

std::string valueText(const engine::UserDefault::Entry& e) {
    switch (e.type) {
        case Type::Integer:
            return std::to_string(e.integer);
        case Type::Boolean:
            return e.boolean ? "1" : "0";
        case Type::Float: {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", e.number);
            return text;
        }
        case Type::Text:
            return e.text;
    }
    return "";
}

}  // namespace

int SaveTransaction::replayPending(sqlite3* db) {
    bool replaceAll = false, anyRow = false;
    const std::vector<Pending> settings = readPending(db, replaceAll, anyRow);
    if (settings.empty() && !replaceAll) {
        if (anyRow) clearPending(db);  // nothing in them can be applied
        return 0;
    }
    if (apply(settings, replaceAll)) clearPending(db);
    return int(settings.size()) + (replaceAll ? 1 : 0);
}

bool SaveTransaction::stageWholeSettings(sqlite3* db, const std::vector<engine::UserDefault::Entry>& entries) {
    bool ok = statement::execute(db,
                                 "CREATE TABLE IF NOT EXISTS pending_settings (key TEXT PRIMARY KEY, type TEXT, "
                                 "value TEXT)") &&
              statement::execute(db, "DELETE FROM pending_settings");
    if (ok) {
        Statement all(db, "INSERT INTO pending_settings (key, type, value) VALUES (?, ?, '')");
        all.bind(kReplaceAllKey).bind(kReplaceAllType);
        ok = all.run();
    }
    for (const auto& e : entries) {
        if (!ok) break;
        Statement insert(db, "INSERT INTO pending_settings (key, type, value) VALUES (?, ?, ?)");
        insert.bind(e.key).bind(engine::UserDefault::typeName(e.type)).bind(valueText(e));
        ok = insert.run();
    }
    return ok;
}

bool SaveTransaction::pendingSettings(sqlite3* db, std::vector<engine::UserDefault::Entry>& settings,
                                      bool& replacesAll) {
    bool anyRow = false;
    settings.clear();
    for (const Pending& p : readPending(db, replacesAll, anyRow)) {
        engine::UserDefault::Entry e;
        e.key = p.key;
        e.type = p.type;
        if (p.type == Type::Integer) e.integer = std::strtoll(p.value.c_str(), nullptr, 10);
        if (p.type == Type::Boolean) e.boolean = p.value == "1";
        if (p.type == Type::Float) e.number = std::strtod(p.value.c_str(), nullptr);
        if (p.type == Type::Text) e.text = p.value;
        settings.push_back(std::move(e));
    }
    return anyRow;
}
