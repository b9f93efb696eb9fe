#include "data/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/SaveTransaction.h"
#include "data/Statement.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace database {

namespace {

std::set<sqlite3*>& playerConnections() {
    static std::set<sqlite3*> set;
    return set;
}

int s_lockWait = kBusyTimeoutMs;

// What was said, by file and kind: start-up opens the player database more
// than once, and one failure is one line a run.
std::set<std::pair<std::string, int>>& reported() {
    static std::set<std::pair<std::string, int>> set;
    return set;
}

std::string reportKey(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (file && *file) return file;
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(db));
    return pointer;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// One text from the first row of a query run without the statement cache (the
// checks below must not leave statements behind on a file they reject).
std::string firstText(sqlite3* db, const char* sql, int* code = nullptr) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (code) *code = rc == SQLITE_OK ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(st);
    return out;
}

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a failure means, in the player's words.
const char* causeOf(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the data folder cannot be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program kept it locked longer than the game waits";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the file is damaged";
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return "the disk reported an error";
        case SQLITE_NOMEM:
            return "the system is out of memory";
        default:
            return "a statement failed";
    }
}

// The tables the game reads; the player tables come with it, since the first
// start copies the player database from the catalogue.
const char* const kTables[] = {
    "zone",        "opponent",        "opponent_set",     "hero",  "upgrade",   "skill_info", "skill_level",
    "artifact",    "artifact_single", "achievement_info", "users", "resources", "my_hero",    "my_skill",
    "my_artifact", "my_achieve"};
// Without rows in these there is no battle to fight or wallet to fill.
const char* const kNeedRows[] = {"zone", "opponent_set", "opponent", "hero", "resources"};

}  // namespace

std::string catalogueProblem(sqlite3* db) {
    if (db == nullptr) return "it cannot be opened";
    int code = SQLITE_OK;
    const std::string check = firstText(db, "PRAGMA quick_check", &code);
    if (code != SQLITE_OK) return std::string("it is not a readable database (") + sqlite3_errmsg(db) + ")";
    if (check != "ok") return "it is damaged (" + check + ")";
    for (const char* table : kTables) {
        // Table names are the constants above, never data.
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        const std::string count = firstText(db, sql.c_str(), &code);
        if (code != SQLITE_OK) return std::string("the table ") + table + " is missing";
        for (const char* needed : kNeedRows)
            if (std::strcmp(needed, table) == 0 && (count.empty() || count == "0"))
                return std::string("the table ") + table + " is empty";
    }
    const std::string orphan = firstText(db,
                                         "SELECT zone_id || ' uses opponent set ' || opponent_set_id FROM zone WHERE "
                                         "opponent_set_id NOT IN (SELECT opponent_set_id FROM opponent_set) LIMIT 1",
                                         &code);
    if (code != SQLITE_OK) return std::string("the zone table cannot be read (") + sqlite3_errmsg(db) + ")";
    if (!orphan.empty()) return "zone " + orphan + ", which is missing";
    return "";
}

std::string catalogueProblem(const void* bytes, size_t size) {
    if (bytes == nullptr || size == 0) return "the file is empty";
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "no memory to check it";
    }
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (copy == nullptr) {
        sqlite3_close(db);
        return "no memory to check it";
    }
    std::memcpy(copy, bytes, size);
    const int rc = sqlite3_deserialize(db, "main", copy, sqlite3_int64(size), sqlite3_int64(size),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    std::string problem = rc == SQLITE_OK ? catalogueProblem(db) : "it is not a database";
    sqlite3_close(db);
    return problem;
}

bool writeCatalogueCopy(const std::string& path, const void* bytes, size_t size) {
    // One fixed temporary name: a write cut short is simply overwritten next time.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    size_t left = size;
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= size_t(n);
        }
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool writePlayerCopy(const std::string& path, const void* bytes, size_t size) {
    std::string copy(static_cast<const char*>(bytes), size);
    // Bytes 18 and 19 of the header are the file format's write and read
    // versions; 2 marks a database in write-ahead-log mode. Setting them here
    // spares the journalled transaction (three syncs) that switching the mode
    // on the first open would cost.
    static const char kMagic[] = "SQLite format 3";
    if (copy.size() >= 100 && copy.compare(0, sizeof kMagic, kMagic, sizeof kMagic) == 0) copy[18] = copy[19] = 2;
    return engine::writeFileAtomic(path, copy.data(), copy.size());
}

std::string setAside(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string((long long)engine::Clock::systemNow());
    std::string target = base;
    for (int n = 1; exists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    // The journals belong to the damaged file: beside a new copy SQLite would
    // roll them into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = path + suffix;
        if (exists(journal) && std::rename(journal.c_str(), (target + suffix).c_str()) != 0) ::unlink(journal.c_str());
    }
    return target;
}

namespace {

// Why the player file cannot be played, or "" when it can (or when the reason
// is not the file's: a lock held too long is reported by the statements).
std::string playerDamage(const std::string& path) {
    // Shorter than the smallest page: cut short (a power cut after its rename),
    // and SQLite would read it as a new empty database and reset its log.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_size < 512)
        return "it is cut short to " + std::to_string((long long)st.st_size) + " bytes";
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string why;
    if (code != SQLITE_OK) {
        if (isDamageCode(code)) why = db ? sqlite3_errmsg(db) : "unreadable";
        sqlite3_close(db);
        return why;
    }
    sqlite3_busy_timeout(db, s_lockWait);
    // The check leaves the files as they are: no checkpoint into a file that
    // may be damaged, and the log kept for the connection that plays (or for
    // the copy set aside).
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int keepLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    const std::string check = firstText(db, "PRAGMA quick_check", &code);
    if (isDamageCode(code)) why = sqlite3_errmsg(db);
    else if (code == SQLITE_OK && check != "ok") why = check;
    else if (code == SQLITE_OK) {
        // A sound database, but not a save of this game.
        firstText(db, "SELECT count(*) FROM resources", &code);
        if (code != SQLITE_OK && (code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED)
            why = "it has no wallet table";
    }
    sqlite3_close(db);
    return why;
}

}  // namespace

bool setAsideIfDamaged(const std::string& path) {
    if (!exists(path)) return false;
    const std::string why = playerDamage(path);
    if (why.empty()) return false;
    const std::string aside = setAside(path);
    if (aside.empty()) {
        std::fprintf(stderr,
                     "tapbattle: the player database %s is damaged (%s) and could not be moved aside (%s); "
                     "the game cannot save until it is removed\n",
                     path.c_str(), why.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(stderr,
                 "tapbattle: the player database %s is damaged (%s); kept it as %s and started a new game "
                 "from zone 1\n",
                 path.c_str(), why.c_str(), aside.c_str());
    return true;
}

sqlite3* openPlayer(const std::string& path) {
    if (!exists(path)) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tapbattle: cannot open the player database %s (%s): the game will not be saved\n",
                     path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, s_lockWait);
    playerConnections().insert(db);
    // Changing the journal needs the file to itself; a failure (locked, read
    // only) leaves the old journal, which is as safe, only slower.
    const std::string mode = firstText(db, "PRAGMA journal_mode=WAL");
    if (mode != "wal") reportFailure(db, sqlite3_errcode(db));
    statement::execute(db, "PRAGMA synchronous=NORMAL");
    // The log is folded into the file when it grows past its limit, not at
    // every close: start-up closes and reopens the connection, and a fold
    // costs two syncs. What the log holds is read by every later connection.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    SaveTransaction::prepareDatabase(db);
    return db;
}

sqlite3* openCatalogue(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tapbattle: cannot open the game data %s: %s\n", path.c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, s_lockWait);
    return db;
}

void close(sqlite3*& db) {
    if (db == nullptr) return;
    statement::forgetConnection(db);
    playerConnections().erase(db);
    sqlite3_close_v2(db);
    db = nullptr;
}

bool hasProgress(sqlite3* player) {
    Statement st(player, "SELECT resourceid, amount, amount_exp FROM resources");
    while (st.step()) {
        const std::string amount = st.columnText(1);
        const std::string exponent = st.columnText(2);
        if (amount != DBResourceInfo::getDefaultAmount(st.columnInt(0)) || (exponent != "0" && !exponent.empty()))
            return true;
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    return settings->getIntegerForKey(SettingsKeys::CurrentZoneId, 1) > 1 ||
           settings->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, 0) > 0;
}

void reportFailure(sqlite3* db, int code) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
    if (!reported().insert({reportKey(db), code & 0xff}).second) return;
    const char* detail = db ? sqlite3_errmsg(db) : "no connection";
    if (db != nullptr && playerConnections().count(db)) {
        const char* file = sqlite3_db_filename(db, "main");
        // A file that cannot be opened or written in a folder that cannot be
        // written (a read-only mount): the folder is the cause, not the disk.
        const std::string path = file ? file : "";
        const std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        const int primary = code & 0xff;
        const bool folderReadOnly = (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && !folder.empty() &&
                                    ::access(folder.c_str(), W_OK) != 0;
        std::fprintf(stderr,
                     "tapbattle: the player database %s failed: %s (%s); what you earn now may not be saved "
                     "and can be lost when the game closes\n",
                     path.c_str(), folderReadOnly ? causeOf(SQLITE_READONLY) : causeOf(code), detail);
    } else {
        std::fprintf(stderr, "tapbattle: the game data failed: %s (%s); parts of the game may be missing\n",
                     causeOf(code), detail);
    }
}

void forgetReports() { reported().clear(); }

void setLockWait(int milliseconds) {
    s_lockWait = milliseconds < 0 ? 0 : milliseconds;
    for (sqlite3* db : playerConnections()) sqlite3_busy_timeout(db, s_lockWait);
}

int lockWait() { return s_lockWait; }

std::string playerReason(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the save";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the save folder cannot be written";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the save file is damaged";
        case SQLITE_NOMEM:
            return "the system is out of memory";
        default:
            return "the disk reported an error";
    }
}

}  // namespace database
