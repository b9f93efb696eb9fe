/*
 * Holds the player's user record as one shared object, loaded from the users table when first
 * asked for. If no user can be loaded, the running game is asked to add one and the load is tried
 * again. Database problems are printed to standard output instead of being passed to the caller.
 */
#include "data/DBUserInfo.h"

#include <cstdio>

#include "data/GameData.h"
#include "data/Record.h"

namespace {

// Returned by reference so that sharedManager can fill the pointer and resetSharedManager can
// clear it.
std::unique_ptr<DBUserInfo>& cachedUser() {
    static std::unique_ptr<DBUserInfo> user;
    return user;
}

// The statement, or the prepare failure on standard output.
bool preparedOrReported(const Statement& st) {
    if (st.prepared()) return true;
    std::printf("Error: failed to prepare statement with message '%s'.\n", st.errorMessage().c_str());
    std::fflush(stdout);
    return false;
}

// Call it after the statement has run, while it still exists. Other results than SQLITE_ERROR,
// such as SQLITE_BUSY, print nothing.
void reportWriteFailure(const Statement& st) {
    if (st.lastResult() != SQLITE_ERROR) return;
    std::printf("Error: failed to insert into the database with message '%s'.\n", st.errorMessage().c_str());
    std::fflush(stdout);
}

}  // namespace

// The object stays owned by the cache, so callers must not delete it. The result is null if the
// second load finds no user either.
DBUserInfo* DBUserInfo::sharedManager() {
    auto& user = cachedUser();
    if (user) return user.get();
    user = initUserInfo();
    if (!user) {
        // Without a current game nothing is added, and the load is simply repeated.
        GameData* app = GameData::current();
        if (app) app->addNewUser();
        user = initUserInfo();
    }
    return user.get();
}

std::unique_ptr<DBUserInfo> DBUserInfo::initUserInfo() {
    int uid = 0;
    bool found = false;
    {
        // The block closes this query before create opens its own. Only the first row returned is
        // used.
        Statement st(record::player(), "select uid from users");
        if (!preparedOrReported(st)) return nullptr;
        if (st.step()) {
            uid = st.columnInt(0);
            found = true;
        }
    }
    // Null stands for an empty table here and for a failed prepare above.
    if (!found) return nullptr;
    return create(uid);
}

// Pointers handed out earlier become invalid; the next sharedManager call loads a new object.
void DBUserInfo::resetSharedManager() { cachedUser().reset(); }

std::unique_ptr<DBUserInfo> DBUserInfo::create() {
    auto user = std::make_unique<DBUserInfo>();
    user->init();
    return user;
}

std::unique_ptr<DBUserInfo> DBUserInfo::create(int id) {
    auto user = std::make_unique<DBUserInfo>();
    user->init(id);
    return user;
}

bool DBUserInfo::init() { return true; }

bool DBUserInfo::init(int id) {
    uid = experience = levelid = visitat = visitatNeighbour = landid = maxPopulation = 0;
    uext2 = uext3 = uext4 = uext5 = uext6 = "0";
    Statement st(record::player(), "SELECT * FROM users WHERE uid=?");
    // A failed prepare leaves the defaults in place, so create(id) returns an object with uid 0.
    if (!preparedOrReported(st)) return true;
    st.bind(id);
    if (st.step())
        st.read(uid)
            .read(experience)
            .read(levelid)
            .read(visitat)
            .read(visitatNeighbour)
            .read(landid)
            .read(maxPopulation)
            .read(uext2)
            .read(uext3)
            .read(uext4)
            .read(uext5)
            .read(uext6);
    return true;
}

void DBUserInfo::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO users (experience,levelid,visitat,visitat_neighbour,landid,max_population,"
                 "uext2,uext3,uext4,uext5,uext6) VALUES(?,?,?,?,?,?,?,?,?,?,?);");
    if (!preparedOrReported(st)) {
        // Clears any earlier id, so the object does not seem to be stored under it.
        uid = 0;
        return;
    }
    st.bind(experience)
        .bind(levelid)
        .bind(visitat)
        .bind(visitatNeighbour)
        .bind(landid)
        .bind(maxPopulation)
        .bind(uext2)
        .bind(uext3)
        .bind(uext4)
        .bind(uext5)
        .bind(uext6);
    uid = statement::insertReturningId(st, record::player());
    reportWriteFailure(st);
}

// The row is found by whereUid but receives the object's own uid, so the two may differ: with uid
// 7 and whereUid 3, row 3 is renumbered to 7.
void DBUserInfo::writeRow(int whereUid) {
    Statement st(record::player(),
                 "UPDATE users SET uid=?,experience=?,levelid=? ,visitat=?,visitat_neighbour=?,landid=?,"
                 "max_population=?,uext2=?,uext3=?,uext4=?,uext5=?,uext6=? WHERE uid=?");
    if (!preparedOrReported(st)) return;
    st.bind(uid)
        .bind(experience)
        .bind(levelid)
        .bind(visitat)
        .bind(visitatNeighbour)
        .bind(landid)
        .bind(maxPopulation)
        .bind(uext2)
        .bind(uext3)
        .bind(uext4)
        .bind(uext5)
        .bind(uext6)
        .bind(whereUid);
    // Thirteen values are bound by now, twelve for SET and the last for WHERE.
    st.run();
    reportWriteFailure(st);
}

// Writes all columns, not just the level, so other changed fields are saved as well.
void DBUserInfo::updateLevel(int whereUid) { writeRow(whereUid); }

// The argument is ignored; the object's uid selects the row and therefore stays the same.
void DBUserInfo::updateUserDatabase(int) { writeRow(uid); }
