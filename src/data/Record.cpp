/*
 * Picks the database connections the record classes read from, either the running game's or ones
 * named by a tool, and empties their registered caches on demand.
 */
#include "data/Record.h"

#include "data/GameData.h"

#include <algorithm>

namespace record {

namespace {
bool s_override = false;
sqlite3* s_catalogue = nullptr;
sqlite3* s_player = nullptr;

// Built on first use, so a cache constructed during static initialisation can register whatever
// the order of the source files.
std::vector<void (*)()>& forgetters() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void useConnections(sqlite3* catalogueDb, sqlite3* playerDb) {
    // One non-null connection switches both over: the other then reads as null even while a game
    // runs.
    s_override = catalogueDb != nullptr || playerDb != nullptr;
    s_catalogue = catalogueDb;
    s_player = playerDb;
}

sqlite3* catalogue() {
    if (s_override) return s_catalogue;
    GameData* app = GameData::current();
    return app ? app->catalogueDatabase : nullptr;
}

sqlite3* player() {
    if (s_override) return s_player;
    GameData* app = GameData::current();
    return app ? app->playerDatabase : nullptr;
}

void onForgetCaches(void (*forget)()) {
    auto& list = forgetters();
    if (std::find(list.begin(), list.end(), forget) == list.end()) list.push_back(forget);
}

void forgetCaches() {
    for (auto forget : forgetters()) forget();
}

}  // namespace record
