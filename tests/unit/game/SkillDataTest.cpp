/*
 * Checks how skills turn their database rows and run state into levels, costs, texts and effect
 * amounts. Most tests swap the shipped level rows for three round ones and reload the economy
 * before reading anything. A skill is then set running by writing its fields in memory, and its
 * effect is compared as plain digits. Tap damage and DPS come from the wallet, while coin skills
 * are handed the reward they take a share of.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "data/ResourceIds.h"

class SkillDataTest : public EconomyFixture {
protected:
    // Every shipped skill gets three level rows of its own: effect 10, 20, 30.
    void useThreeLevels() {
        // The shipped rows go first, so that level 3 is the last one. Skill 4001 at level 2, for
        // example, costs 10 and has effect 20.
        std::string sql = "DELETE FROM skill_level;";
        int id = 1;
        for (int skill = 4001; skill <= 4012; ++skill)
            for (int level = 1; level <= 3; ++level)
                sql += "INSERT INTO skill_level VALUES (" + std::to_string(id++) + "," + std::to_string(skill) + ",'" +
                       std::to_string(5 * level) + "','0','" + std::to_string(10 * level) +
                       "','0','0','0','0','0','0','0','0','0');";
        catalogue(sql);
        reloadEconomy();
    }
    // Gives nullptr for an id outside the list, and run() uses the result unchecked, so it may
    // only be called with a listed id.
    SkillData* skill(int id) {
        for (SkillData* s : game()->skillList)
            if (s->mySkill->skillId == id) return s;
        return nullptr;
    }
    // An effect needs all three: a place on the bar, the unlock and a stamp other than 0. Only
    // memory changes; the database row stays as it was.
    void run(int id) {
        SkillData* s = skill(id);
        s->mySkill->isActive = s->mySkill->isEnable = 1;
        s->mySkill->timeStamp = 1000;
    }
    std::string effect(int id, const BigNumber* value = nullptr) { return full(SkillData::getSkillEffect(id, value)); }
};

TEST_F(SkillDataTest, EveryPlayerGetsEverySkill) {
    ASSERT_EQ(game()->skillList.size(), 12u);
    std::set<int> unlockingHeroes;
    for (const SkillData* s : game()->skillList) {
        EXPECT_GE(s->getLevelCount(), 5) << s->mySkill->skillId;
        EXPECT_EQ(s->getMySkillLevel(), 1);
        unlockingHeroes.insert(s->skillInfo->unlockHeroId);
    }
    EXPECT_EQ(unlockingHeroes.size(), 12u);
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_skill WHERE my_level=0 AND is_enable=0 AND ext1='0'"), 12);
}

TEST_F(SkillDataTest, LevelsCostsAndTopLevel) {
    useThreeLevels();
    SkillData* s = skill(4001);
    // Ten steps make a level, counted from 1: 19 steps give 19 / 10 + 1 = 2, and 20 steps reach
    // level 3, the last row.
    const std::pair<int, int> levels[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}};
    for (auto [steps, level] : levels) {
        s->mySkill->myLevel = steps;
        EXPECT_EQ(s->getMySkillLevel(), level) << steps;
    }
    // Relies on the loop's last pair, which left 20 steps in myLevel.
    EXPECT_TRUE(s->isTopLevel());
    s->mySkill->myLevel = 10;
    EXPECT_EQ(full(s->getSkillCost()), "10");
    // A level beyond the rows (damaged my_level) reads the last row instead of failing.
    s->mySkill->myLevel = 95;
    EXPECT_EQ(full(s->getSkillCost()), "15");
}

TEST_F(SkillDataTest, Descriptions) {
    useThreeLevels();
    SkillData* s = skill(4003);
    // Each %d becomes the number with a space on either side, whatever stands next to it.
    const std::pair<const char*, const char*> cases[] = {
        {"No value here.", "No value here."},
        {"Gain%d", "Gain 20 "},  // level 1 shows the next level's value
        {"%dand%d", " 20 and 20 "},
        {"", ""},
    };
    for (auto [text, want] : cases) {
        s->skillInfo->skillDescription = text;
        EXPECT_EQ(s->getStringDescription(), want) << text;
    }
    s->mySkill->myLevel = 20;  // top level: the last row
    s->skillInfo->skillDescription = "x%d";
    EXPECT_EQ(s->getStringDescription(), "x 30 ");
}

TEST_F(SkillDataTest, EffectsWhileRunning) {
    useThreeLevels();
    wallet()->addResource(resource::kTapDamage, num("99"));  // A102 = 100
    wallet()->addResource(resource::kDps, num("1000"));      // A103 = 1000
    EXPECT_EQ(effect(4001), "0");                            // not on the bar
    SkillData* fist = skill(4001);
    fist->mySkill->isActive = 1;
    EXPECT_EQ(effect(4001), "0");  // on the bar, not running
    fist->mySkill->timeStamp = 1000;
    EXPECT_EQ(effect(4001), "0");  // running but locked
    fist->mySkill->isEnable = 1;
    EXPECT_EQ(effect(4001), "1000");  // 100 x 10

    const struct {
        int id;
        const char* want;
    } cases[] = {
        {4002, "1000"}, {4003, "10"},  {4004, "0"}, {4005, "100"}, {4006, "0"},
        {4007, "100"},  {4008, "100"}, {4011, "0"}, {4013, "0"},
    };
    // Skills started by earlier rows keep running, so each amount must hold beside them. 4013 is
    // not in the list, so only its effect is asked for.
    for (auto c : cases) {
        if (c.id <= 4012) run(c.id);
        EXPECT_EQ(effect(c.id), c.want) << c.id;
    }
    // Twin moons doubles the others while it runs.
    game()->skillDoubling = true;
    EXPECT_EQ(effect(4005), "200");
    EXPECT_EQ(effect(4004), "0");
    game()->skillDoubling = false;
}

TEST_F(SkillDataTest, SkillDamageArtifactsRaiseTheResultByTheirPercentage) {
    useThreeLevels();
    wallet()->addResource(resource::kTapDamage, num("99"));  // A102 = 100
    run(4001);                                               // 100 x 10 = 1000
    catalogue(
        "INSERT INTO artifact (artifact_id,artifact_name,artifact_order) VALUES (90,'Tome',1),(91,'Sigil',2);"
        "INSERT INTO artifact_single (artifact_single_id,artifact_id,level,price,effects) VALUES"
        " (900,90,0,'1,10','304,0'),(901,90,1,'1,10','304,10'),(902,91,0,'1,10','310,0'),(903,91,1,'1,10','310,50');");
    reloadEconomy();
    // Set again after the reload, so the check does not depend on the run state surviving it.
    run(4001);
    EXPECT_EQ(effect(4001), "1000");
    ArtifactData::createArtifactInDatabase(90);
    EXPECT_EQ(effect(4001), "1100");  // +10 %, not x (100 x 10 / 100)
    // The second artifact works on the raised amount: 1100 x 1.5 = 1650, where adding the
    // percentages first would give 1600.
    ArtifactData::createArtifactInDatabase(91);
    EXPECT_EQ(effect(4001), "1650");  // then +50 %
    // Coin shares are not damage: the artifacts leave them alone.
    run(4010);
    const BigNumber reward = CC::getNewVector("200", "0");
    // 10 % of 200 is 20; with both artifacts applied it would be 33.
    EXPECT_EQ(effect(4010, &reward), "20");
}

TEST_F(SkillDataTest, CoinEffects) {
    useThreeLevels();
    const BigNumber reward = CC::getNewVector("1000", "0");
    run(4010);
    EXPECT_EQ(effect(4010, &reward), "100");
    // The same digits without the second element: the share comes out as 0, not 100.
    const BigNumber oneElement = CC::getNewVector("1000");
    EXPECT_EQ(effect(4010, &oneElement), "0");
    run(4009);
    // 4010 is still running here, which is not enough for 4009; its share appears once 4001 has a
    // stamp.
    skill(4001)->mySkill->isActive = 1;  // on the bar but not running
    EXPECT_EQ(effect(4009, &reward), "0");
    skill(4001)->mySkill->timeStamp = 5;
    EXPECT_EQ(effect(4009, &reward), "100");
    run(4012);
    EXPECT_EQ(effect(4012, &reward), "100");
}

TEST_F(SkillDataTest, DamagedEffectValueAddsNothing) {
    useThreeLevels();
    catalogue("UPDATE skill_level SET effect_value='ten' WHERE skill_id=4005");
    reloadEconomy();
    // With DPS in the wallet, the 0 below can only come from the unreadable effect value.
    wallet()->addResource(resource::kDps, num("1000"));
    run(4005);
    EXPECT_EQ(effect(4005), "0");
}

TEST_F(SkillDataTest, ActiveListAndReset) {
    run(4003);
    run(4007);
    skill(4007)->mySkill->myLevel = 25;
    // Saves non-zero values, so that the reset has something to clear in the table as well as in
    // memory.
    skill(4007)->mySkill->updateDatabase();
    const std::vector<int> active = SkillData::getActiveSkillList();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_LT(active[0], active[1]);
    EXPECT_EQ(SkillData::getTotalActiveSkill(), 2);
    SkillData::skillDataReset();
    EXPECT_EQ(SkillData::getTotalActiveSkill(), 0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM my_skill WHERE my_level=0 AND time_stamp=0 AND "
                       "cooldown_time_stamp=0 AND is_active=0 AND is_enable=0"),
              12);
}
