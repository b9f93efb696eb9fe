#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "engine/UserDefault.h"

class ArtifactDataTest : public EconomyFixture {
protected:
    // Artifact 91 gives 301 with 10 at level 1 and 20 at level 2; artifact 92
    // gives 301 with 20 and 316 with 7; artifact 93 has damaged rows.
    void useSmallCatalogue() {
        // Level 2 of artifact 91 is inserted ahead of levels 0 and 1, so the reader has to order
        // rows by level and cannot rely on the order of insertion.
        catalogue(
            "DELETE FROM artifact; DELETE FROM artifact_single;"
            "INSERT INTO artifact (artifact_id,artifact_name,artifact_order) VALUES"
            " (91,'One',1),(92,'Two',2),(93,'Broken',3);"
            "INSERT INTO artifact_single (artifact_single_id,artifact_id,level,price,effects) VALUES"
            " (3,91,2,'1,30','301,20'),(1,91,0,'1,10','301,0'),(2,91,1,'1,20','301,10'),"
            " (4,92,0,'1,10','301,0'),(5,92,1,'1,10','301,20;316,7'),"
            " (6,93,0,'1,10','x'),(7,93,1,'7','301,abc;;301;x,5;301,5,6;301,4;301,9');");
        reloadEconomy();
    }
    // Wraps the pointer parameter so that tests can pass temporaries; the value lives until the
    // call returns.
    static BigNumber effect(int id, const BigNumber& v) { return ArtifactData::getArtifactEffect(id, &v); }
};

// Every upgrade the shipped catalogue prices changes the bonus (a level that
// reads the same bonus again would sell nothing), and the top level's row
// carries no price.
TEST_F(ArtifactDataTest, ShippedCatalogueCoversEveryEffectAndEveryPricedUpgradeChangesTheBonus) {
    std::set<int> covered;
    const auto& artifacts = DBArtifact::getAllArtifactInfo();
    ASSERT_GE(artifacts.size(), 25u);
    for (const DBArtifact* a : artifacts) {
        SCOPED_TRACE(a->artifactName);
        const std::vector<DBArtifactSingle>& rows = *a->levels;
        ASSERT_GE(rows.size(), 10u);
        for (size_t level = 0; level < rows.size(); ++level) {
            const DBArtifactSingle& row = rows[level];
            EXPECT_EQ(row.level, int(level));
            const bool priced = std::count(row.price.begin(), row.price.end(), ',') == 1;
            if (priced) {
                ASSERT_LT(level + 1, rows.size()) << "the top level " << level << " is priced";
                EXPECT_NE(rows[level + 1].effects, row.effects) << "the upgrade from level " << level;
            } else {
                EXPECT_EQ(level + 1, rows.size()) << "level " << level << " has no price";
            }
            for (int id = 301; id <= 325; ++id)
                if (row.effects.find(std::to_string(id) + ",") != std::string::npos) covered.insert(id);
        }
    }
    EXPECT_EQ(covered.size(), 25u);
}

// The top level is the last row whose bonus differs from the row below it:
// rows past it (or a priced last row) sell nothing.
TEST_F(ArtifactDataTest, TheTopLevelIsTheLastRowThatChangesTheBonus) {
    catalogue(
        "DELETE FROM artifact; DELETE FROM artifact_single;"
        "INSERT INTO artifact (artifact_id,artifact_name,artifact_order) VALUES (91,'One',1),(92,'Two',2);"
        "INSERT INTO artifact_single (artifact_id,level,price,effects) VALUES"
        " (91,0,'1,10','301,0'),(91,1,'1,20','301,10'),(91,2,'1,30','301,20'),"
        " (92,0,'1,10','301,0'),(92,1,'1,20','301,10'),(92,2,'1,30','301,10'),(92,3,'1,40','301,10');");
    reloadEconomy();
    const struct { int artifact, top; } cases[] = {{91, 2}, {92, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artifact);
        ArtifactData* a = ArtifactData::createArtifactInDatabase(c.artifact);
        EXPECT_EQ(a->topLevel(), c.top);
        a->myArtifact->myArtifactLevel = c.top - 1;
        EXPECT_EQ(full(a->getUpdatePrice()), std::to_string(10 * c.top));
        a->myArtifact->myArtifactLevel = c.top;
        EXPECT_EQ(a->getUpdatePrice(), CC::getNewVector("-1", "0"));
    }
}

TEST_F(ArtifactDataTest, NothingOwned) {
    const BigNumber v = CC::getNewVector("500", "0");
    // These effects return the bonus alone, so without artifacts they give 0. The ids in the next
    // loop return the adjusted input, which therefore comes back as 500, and so do the unknown ids
    // 326 and 42.
    for (int id : {301, 302, 303, 304, 305, 309, 310, 311, 312, 314, 320, 321, 322, 323, 324})
        EXPECT_EQ(full(effect(id, v)), "0") << id;
    for (int id : {306, 307, 308, 313, 315, 316, 317, 318, 319, 325, 326, 42})
        EXPECT_EQ(full(effect(id, v)), "500") << id;
    EXPECT_EQ(full(ArtifactData::getArtifactEffect(301, nullptr)), "0");
}

TEST_F(ArtifactDataTest, TotalsAndEffects) {
    useSmallCatalogue();
    ArtifactData::createArtifactInDatabase(91);
    ArtifactData::createArtifactInDatabase(92);
    EXPECT_EQ(full(ArtifactData::getTotalPercentage(301)), "30");
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_artifact WHERE my_artifact_level=1 AND ext9='0'"), 2);

    wallet()->addResource(resource::kTapDamage, num("99"));  // base 100, +30 % from the artifacts
    EXPECT_EQ(full(wallet()->getTapDamageValue()), "130");
    // Effect 316 (seconds off a cooldown), T = 7.
    EXPECT_EQ(full(effect(316, CC::getNewVector("5", "0"))), "1");
    EXPECT_EQ(full(effect(316, CC::getNewVector("60", "0"))), "53");
    // Cost reductions take T per cent off; 315 adds it.
    EXPECT_EQ(full(effect(315, CC::getNewVector("200", "0"))), "200");

    // Level 2 of artifact 91: 20 instead of 10.
    ArtifactData* first = game()->artifactList[0];
    EXPECT_EQ(full(first->getUpdatePrice()), "20");
    first->updateLevel();
    EXPECT_EQ(queryInt("SELECT my_artifact_level FROM my_artifact WHERE artifact_id=91"), 2);
    EXPECT_EQ(full(ArtifactData::getTotalPercentage(301)), "40");
    // Level 2 is the last row: the top level.
    EXPECT_EQ(first->getUpdatePrice(), CC::getNewVector("-1", "0"));
    EXPECT_EQ(AchievementData::getCurrentStepValue(AchievementData::kArtifactUpgrades, "0"), "1");
}

TEST_F(ArtifactDataTest, LevelBeyondTheRowsReadsTheLastRow) {
    useSmallCatalogue();
    ArtifactData* a = ArtifactData::createArtifactInDatabase(91);
    a->myArtifact->myArtifactLevel = 3;  // rows for levels 0, 1, 2
    EXPECT_EQ(full(a->getPercentage(301)), "20");
    // A price of -1 marks an artifact that cannot be upgraded. The last row, level 2, still has a
    // price, so the mark first appears at level 3.
    EXPECT_EQ(a->getUpdatePrice(), CC::getNewVector("-1", "0"));
    a->myArtifact->myArtifactLevel = 40;
    EXPECT_EQ(full(a->getPercentage(301)), "20");
    a->myArtifact->myArtifactLevel = -4;  // damaged: reads the first row
    EXPECT_EQ(full(a->getPercentage(301)), "0");
}

// The totals are kept between queries: each way the owned artifacts change
// must show in the next total and in a price the discount takes part in.
TEST_F(ArtifactDataTest, KeptTotalsFollowEveryChangeToTheOwnedArtifacts) {
    useSmallCatalogue();
    catalogue("UPDATE artifact_single SET effects = effects || ';306,' || (level * 10) WHERE artifact_id = 91;");
    reloadEconomy();
    const auto total = [](int id) { return full(ArtifactData::getTotalPercentage(id)); };
    EXPECT_EQ(total(301), "0");
    ArtifactData* first = ArtifactData::createArtifactInDatabase(91);
    EXPECT_EQ(total(301), "10");
    EXPECT_EQ(full(effect(306, CC::getNewVector("200", "0"))), "180");
    ArtifactData::createArtifactInDatabase(92);
    EXPECT_EQ(total(301), "30");
    EXPECT_EQ(total(316), "7");
    first->updateLevel();
    EXPECT_EQ(total(301), "40");
    EXPECT_EQ(full(effect(306, CC::getNewVector("200", "0"))), "160");
    // A level set in memory without the level-up (a change rolled back, a tool).
    first->myArtifact->myArtifactLevel = 1;
    EXPECT_EQ(total(301), "30");
    // The rows read again from the database, changed behind the game's back.
    player("UPDATE my_artifact SET my_artifact_level = 2 WHERE artifact_id = 92;");
    ArtifactData::reloadArtifactData();
    EXPECT_EQ(total(301), "40");  // 91 as saved (level 2), 92 past its rows reads its last one
    player("DELETE FROM my_artifact WHERE artifact_id = 91;");
    ArtifactData::reloadArtifactData();
    EXPECT_EQ(total(301), "20");
    EXPECT_EQ(full(effect(306, CC::getNewVector("200", "0"))), "200");
    relaunch();
    EXPECT_EQ(total(316), "7");
}

TEST_F(ArtifactDataTest, DamagedRowsAreReadSoundly) {
    useSmallCatalogue();
    ArtifactData* broken = ArtifactData::createArtifactInDatabase(93);
    // Pairs that do not parse are skipped; the first sound pair counts.
    EXPECT_EQ(full(broken->getPercentage(301)), "4");
    EXPECT_EQ(full(broken->getPercentage(305)), "0");
    // A price with one field cannot be paid: the artifact reads as topped out.
    EXPECT_EQ(broken->getUpdatePrice(), CC::getNewVector("-1", "0"));
    // An artifact the catalogue lost: no rows, no bonus, no upgrade.
    ArtifactData* lost = ArtifactData::createArtifactInDatabase(555);
    EXPECT_EQ(full(lost->getPercentage(301)), "0");
    EXPECT_EQ(lost->getUpdatePrice(), CC::getNewVector("-1", "0"));
}

TEST_F(ArtifactDataTest, ArtifactAndSlotPrices) {
    useSmallCatalogue();
    EXPECT_EQ(full(ArtifactData::getArtifactPrice()), "200");
    // The same id may be owned several times, and each copy raises the next price: 200 with none
    // owned, 350 with three.
    for (int i = 0; i < 3; ++i) ArtifactData::createArtifactInDatabase(91);
    EXPECT_EQ(full(ArtifactData::getArtifactPrice()), "350");
    EXPECT_EQ(ArtifactData::getArtifactSlotNumber(), 4);
    EXPECT_EQ(full(ArtifactData::getSlotBuyPrice()), "20");
    // Each call adds one slot, 4 to 6 here, and the count is kept in the user settings. The slot
    // price climbs with it from 20 to 40.
    ArtifactData::updateArtifactSlotNumber();
    ArtifactData::updateArtifactSlotNumber();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::ArtifactSlotNumber), 6);
    EXPECT_EQ(full(ArtifactData::getSlotBuyPrice()), "40");
    // Owned artifacts come back after a restart, in table order.
    relaunch();
    EXPECT_EQ(game()->artifactList.size(), 3u);
}
