/*
 * Begins a transaction in the constructor and commits it in the destructor, rolling back if the
 * commit fails.
 */
#include "panels/PlayerTransaction.h"

#include <sqlite3.h>

#include <cstdio>

#include "app/GameApp.h"

PlayerTransaction::PlayerTransaction() {
    GameApp* app = GameApp::sharedApplication();
    db_ = app ? app->getPlayerDatabase() : nullptr;
    // Autocommit is off inside an open transaction; open_ then stays false and the outer owner
    // commits.
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    open_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

PlayerTransaction::~PlayerTransaction() {
    if (!open_) return;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "database: commit failed: %s\n", sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
