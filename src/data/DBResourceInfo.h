#pragma once
// One row of the player table "resources": one amount of the wallet, kept as
// a mantissa text and an exponent text.
#include <array>
#include <memory>
#include <string>

class DBResourceInfo {
public:
    virtual ~DBResourceInfo() = default;
    static std::unique_ptr<DBResourceInfo> create();
    static std::unique_ptr<DBResourceInfo> create(int resourceId);
    bool init();
    bool init(int resourceId);
    void show() {}

    void insertIntoDatabase();
    // Writes the row, then refreshes the HUD score bar. False when no row was
    // written (the statement failed, or the table has no row of this id).
    bool updateDatabase();
    static void deleteDatabase(int resourceId);
    static void deleteAllDatabase();

    // "1" for base tap damage, "150" for mana, "0" otherwise.
    static std::string getDefaultAmount(int resourceId);
    // Back to the default amount (lifetime prestige points, 105, stay); false
    // when the row could not be written.
    bool resetResource();

    int resourceId = 0;
    std::string resourceName;
    std::string amount;
    std::string amountExp;
    std::string capacity;
    std::string bucksValue;
    std::array<std::string, 9> ext;
};
