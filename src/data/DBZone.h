#pragma once
// The battle's zones. The catalogue table "zone" holds a few designs
// (background, stage tile, opponent set); DBZone::loadAllData() expands them
// into the 1000 playable zones, cycling over the designs. Hit points and
// rewards are not stored: they follow from the zone id (getZoneHp,
// getZoneReward). The player's position is two integer settings.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/DBOpponent.h"
#include "numbers/BigNumber.h"

class SaveTransaction;

class DBZone {
public:
    static constexpr int kPlayableZones = 1000;
    using OpponentList = std::vector<std::shared_ptr<const DBOpponent>>;

    virtual ~DBZone() = default;
    // An empty zone whose opponent list exists and is empty.
    static std::unique_ptr<DBZone> create();
    static std::unique_ptr<DBZone> create(int zoneId);
    bool init();
    bool init(int zoneId);
    void show() {}

    // The zone designs in table order, and a copy of one.
    static const std::vector<DBZone*>& getAllZoneInfo();
    static std::unique_ptr<DBZone> getZoneInfo(int zoneId);

    // Builds the 1000 playable zones once.
    static void loadAllData();
    static const std::vector<DBZone*>& getAllPlayableZones();
    // A copy of the playable zone with that id (its opponent list shared).
    // Ids beyond 1000 keep cycling over the designs, so the game goes on after
    // the boss of zone 1000; ids below 1 give an empty zone.
    static std::unique_ptr<DBZone> getZoneDataInfo(int zoneId);
    // For each id of the design's opponent set, in order, a copy of the
    // opponent (an id without a row gives an empty opponent with id 0).
    static std::shared_ptr<const OpponentList> getOpponentList(const DBZone& design);

    // Hit points of an opponent of zone z (index unused); the boss has ten times as many.
    static BigNumber getZoneHp(int zone, int index, bool boss);
    // Coins for defeating an opponent of zone z (index unused).
    static BigNumber getZoneReward(int zone, int index, bool boss);
    // Prestige points a reset at zone z gives: zero up to zone 50; without and
    // with the artifacts' "% Prestige Point Increase" (effect 315).
    static BigNumber getPrestigeBasePoints(int zone);
    static BigNumber getPrestigePoints(int zone);

    // The position settings "currentZoneId" (1 when absent or 0) and
    // "currentOpponentIndex" (0 when absent); a read that finds nothing
    // writes the default back.
    static int getZoneId();
    static void updateZoneData(int zoneId);
    static int getOpponentIndex();
    static void updateOpponentIndex(int index);
    // The same writes as part of a change that lands with its database rows.
    static void updateZoneData(int zoneId, SaveTransaction& change);
    static void updateOpponentIndex(int index, SaveTransaction& change);

    int zoneId = 0;
    std::string zoneName;
    std::string zoneBackground;  // under "Images/Clicker/Background/"
    std::string zoneStage;       // under "Images/Clicker/Stage/"
    int opponentSetId = 0;
    std::array<std::string, 9> ext;
    std::shared_ptr<const OpponentList> opponentList = std::make_shared<OpponentList>();

private:
    static std::unique_ptr<DBZone> makePlayable(int zoneId, const DBZone& design);
};
