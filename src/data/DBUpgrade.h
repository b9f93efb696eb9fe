#pragma once
// One row of the catalogue table "upgrade": a hero upgrade that raises tap
// damage (102) or DPS (103) by a percentage once bought.
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBUpgrade {
public:
    virtual ~DBUpgrade() = default;
    static std::unique_ptr<DBUpgrade> create();
    static std::unique_ptr<DBUpgrade> create(int upgradeId);
    bool init();
    bool init(int upgradeId);
    void show() {}

    static const std::vector<DBUpgrade*>& getAllUpgradeInfo();
    static std::unique_ptr<DBUpgrade> getUpgradeInfo(int upgradeId);
    // Copies of the hero's upgrades, by sort key; equal keys keep load order.
    static std::vector<DBUpgrade> getAllUpgradeInfoForHeroId(int heroId);

    // The effect text split into resource id and percentage; false (and 0, "0")
    // when it does not read as "<id>,<digits>".
    bool getEffect(int& resourceId, std::string& percent) const;

    int upgradeId = 0;
    int heroId = 0;
    std::string upgradeName;
    std::string upgradeIcon;
    int unlockLevel = 0;
    int sortKey = 0;
    std::string upgradePrice;
    std::string upgradeEffect;
    std::array<std::string, 10> ext;
};
