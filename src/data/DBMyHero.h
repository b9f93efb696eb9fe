#pragma once
// One row of the player table "my_hero": the player's level of one hero, its
// current contribution (tap damage for the tapping hero, DPS otherwise) and
// the upgrades bought.
#include <array>
#include <memory>
#include <string>

class DBMyHero {
public:
    virtual ~DBMyHero() = default;
    static std::unique_ptr<DBMyHero> create();
    static std::unique_ptr<DBMyHero> create(int myHeroId);
    bool init();
    bool init(int myHeroId);
    void show() {}

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int myHeroId);
    static void deleteAllDatabase();

    int myHeroId = 0;
    int heroId = 0;
    std::string myHeroName;
    int myHeroLevel = 0;
    std::string myHeroDps;
    std::string myHeroDpsExp;
    std::string upgradeList;  // "12,15"; "0" when none
    std::array<std::string, 9> ext;
};
