#pragma once
// Groups the row writes of one purchase (the coins, the hero or upgrade row,
// the damage base) into one transaction of the player database, so a process
// killed halfway through keeps either the whole purchase or none of it.
// Inside a transaction already open it does nothing of its own.
struct sqlite3;

class PlayerTransaction {
public:
    PlayerTransaction();
    ~PlayerTransaction();
    PlayerTransaction(const PlayerTransaction&) = delete;
    PlayerTransaction& operator=(const PlayerTransaction&) = delete;

private:
    sqlite3* db_ = nullptr;
    bool open_ = false;
};
