#pragma once
// One row of the player table "my_skill": upgrade steps bought, the firing
// and cooldown start times (wall-clock seconds, 0 when over), whether the
// skill is on the battle bar and whether it is unlocked.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class DBMySKill {
public:
    virtual ~DBMySKill() = default;
    static std::unique_ptr<DBMySKill> create();
    static std::unique_ptr<DBMySKill> create(int mySkillId);
    bool init();
    bool init(int mySkillId);
    void show() {}

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int mySkillId);
    static void deleteAllDatabase();

    int mySkillId = 0;
    int skillId = 0;
    int myLevel = 0;
    int64_t timeStamp = 0;  // wall-clock seconds; read them through stored::stamp
    int64_t cooldownTimeStamp = 0;
    int isActive = 0;
    int isEnable = 0;
    std::array<std::string, 9> ext;
};
