#pragma once
// An artifact the player owns: its catalogue record and the player's row.
// Every bonus artifacts can change is asked for through getArtifactEffect:
// the owned artifacts' numbers for an effect id (301 to 325) are summed into a
// total percentage and applied to the value or to the wallet's damage values.
#include <memory>

#include "data/DBArtifact.h"
#include "data/DBMyArtifact.h"
#include "numbers/BigNumber.h"

class SaveTransaction;

class ArtifactData {
public:
    static constexpr int kStartingSlots = 4;
    // The most slots a save can hold. Purchases draw from the whole catalogue
    // with repeats, so one catalogue artifact may fill many slots and the
    // catalogue's size is no bound; this one is far past any play (slot n
    // costs 20 + 10 x (n - 4) bucks: all of them, about 50 billion bucks) and
    // keeps a damaged or edited count from building an endless tab.
    static constexpr int kMaxSlots = 100000;

    virtual ~ArtifactData() = default;
    // The pair for a my_artifact_id.
    static ArtifactData* create(int myArtifactId);
    // The pair for a player row already in memory.
    static ArtifactData* create(std::unique_ptr<DBMyArtifact> row);

    // Rebuilds the shared owned-artifact list (GameData) from "my_artifact".
    static void reloadArtifactData();
    static void addArtifactData(int myArtifactId);
    // Inserts a row for the catalogue artifact at level 1 and appends it.
    static ArtifactData* createArtifactInDatabase(int artifactId);

    // This artifact's number for an effect id at its level ([0, 0] when none).
    // The value argument is accepted and not read.
    BigNumber getPercentage(int effectId, const BigNumber* value = nullptr) const;
    // The sum over the owned artifacts, kept between changes to them.
    static BigNumber getTotalPercentage(int effectId, const BigNumber* value = nullptr);
    // Drops the kept totals. The list and the level changes made here call it;
    // anything else that changes an owned artifact behind their back should.
    static void forgetTotals();
    // Changes whenever the kept totals are summed again (0 without a game):
    // a value worked out from them holds while it stays the same.
    static unsigned long totalsVersion();
    // The effect of an id applied to a value (null: zero). Always a new value.
    static BigNumber getArtifactEffect(int effectId, const BigNumber* value = nullptr);

    // The value raised by the owned artifacts' total for an effect id:
    // value x (100 + T) / 100 (the skill-damage artifacts 304 and 310).
    static BigNumber raiseByPercentage(int effectId, const BigNumber& value);
    // The highest total a price discount (306 to 308) counts: more discount
    // never raises a price, and no price of at least 1 becomes free.
    static constexpr int kMaxDiscountPercent = 90;
    // A price less a discount total of the cost effects (306 to 308).
    static BigNumber applyDiscount(const BigNumber& price, const BigNumber& total);

    // The highest level: the last row whose bonus differs from the row below it.
    int topLevel() const;
    // Prestige points for the next level, or [-1, 0] at the top level.
    BigNumber getUpdatePrice() const;
    // Reports the upgrade to the achievements, raises the level and saves it.
    void updateLevel();
    // 200 + 50 x owned artifacts, in prestige points.
    static BigNumber getArtifactPrice();
    // 20 + 10 x (slots - 4), in bucks.
    static BigNumber getSlotBuyPrice();
    // The stored count, kStartingSlots when unset, at most kMaxSlots.
    static int getArtifactSlotNumber();
    static void updateArtifactSlotNumber();
    // The same write as part of a change that lands with its database rows.
    static void updateArtifactSlotNumber(SaveTransaction& change);

    // The level row this artifact reads its effects from (the last row past
    // the top); null when the catalogue gives it no rows.
    const DBArtifactSingle* currentLevelRow() const;

    std::unique_ptr<DBArtifact> artifact;
    std::unique_ptr<DBMyArtifact> myArtifact;
};
