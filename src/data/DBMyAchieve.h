#pragma once
// One row of the player table "my_achieve": the running counter of a counted
// achievement and one status per step ("0" open, "1" reward waiting,
// "2" collected).
#include <array>
#include <memory>
#include <string>

class DBMyAchieve {
public:
    virtual ~DBMyAchieve() = default;
    static std::unique_ptr<DBMyAchieve> create();
    static std::unique_ptr<DBMyAchieve> create(int myAchieveId);
    bool init();
    bool init(int myAchieveId);
    void show() {}

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int myAchieveId);
    static void deleteAllDatabase();

    int myAchieveId = 0;
    int achieveId = 0;
    std::string achieveCurrentStep;
    std::string achieveStatus;
    std::array<std::string, 9> ext;
};
