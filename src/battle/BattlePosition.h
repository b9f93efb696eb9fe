#pragma once
// Where the fight stands: the zone, the opponent of it being fought and
// whether its boss is fought (false while the opponent before it is farmed
// after a lost boss). The fight flow moves it; the stage's characters and the
// progress bar read it.
#include <memory>

#include "battle/Fight.h"
#include "data/DBZone.h"

struct BattlePosition {
    std::unique_ptr<DBZone> zone = DBZone::create();
    int opponentIndex = 0;
    bool bossMode = true;

    int opponentCount() const { return int(zone->opponentList->size()); }
    bool isBossOpponent() const { return Fight::isBossOpponent(opponentIndex, opponentCount()); }
    // The zone of this id from the catalogue, an empty one when it has none.
    void loadZone(int zoneId) {
        zone = DBZone::getZoneDataInfo(zoneId);
        if (!zone) zone = DBZone::create();
    }
};
