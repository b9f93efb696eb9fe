#pragma once
// The single row of the player table "users". Its presence is what tells an
// installation that has been started before from a fresh one.
#include <cstdint>
#include <memory>
#include <string>

class DBUserInfo {
public:
    virtual ~DBUserInfo() = default;

    // The cached row; on the very first start there is none, and the first
    // call creates it (GameData::addNewUser) before loading it.
    static DBUserInfo* sharedManager();
    // Loads the first row of "users", or nothing when the table is empty.
    static std::unique_ptr<DBUserInfo> initUserInfo();
    // Forgets the cached row (the next sharedManager() reads the table again).
    static void resetSharedManager();

    static std::unique_ptr<DBUserInfo> create();
    static std::unique_ptr<DBUserInfo> create(int uid);
    bool init();
    bool init(int uid);
    void show() {}

    // INSERT of every column but uid; uid becomes the new row id, or 0.
    void insertIntoDatabase();
    // Writes this object into the row with the given uid.
    void updateLevel(int uid);
    // Writes this object into its own row (the argument is not used).
    void updateUserDatabase(int unused);

    int uid = 0;
    int experience = 0;
    int levelid = 0;
    int64_t visitat = 0;  // wall-clock seconds
    int64_t visitatNeighbour = 0;
    int landid = 0;
    int maxPopulation = 0;
    std::string uext2;
    std::string uext3;
    std::string uext4;
    std::string uext5;
    std::string uext6;

private:
    void writeRow(int whereUid);
};
