#pragma once
// A skill as the game sees it: the catalogue record and the player's row.
// Levels: ten upgrade steps make one level (my_level / 10 + 1). While a skill
// runs, getSkillEffect gives its share of tap damage, DPS or coin reward.
#include <memory>
#include <string>
#include <vector>

#include "data/DBMySKill.h"
#include "data/DBSkillInfo.h"
#include "numbers/BigNumber.h"

class SkillData {
public:
    virtual ~SkillData() = default;
    static SkillData* create(int mySkillId);
    static SkillData* create(std::unique_ptr<DBMySKill> row);

    int getMySkillLevel() const;
    // Number of level rows (the top level).
    int getLevelCount() const;
    bool isTopLevel() const { return getMySkillLevel() >= getLevelCount(); }
    // The level row of a 1-based level, clamped to the rows there are; null
    // when the catalogue gives the skill no rows.
    const DBSkillLevel* getLevelRow(int level) const;
    // Price of the next upgrade step, after the artifact discount (307).
    BigNumber getSkillCost() const;
    // The description with each "%d" replaced by " value ".
    std::string getStringDescription() const;

    static void reloadSkillData();
    static void addSkillData(int mySkillId);
    static SkillData* createSkillInDatabase(int skillId);
    static void insertAllSkill();
    static bool isNewSkill(int skillId);
    static int getTotalActiveSkill();
    static std::vector<int> getActiveSkillList();
    // The effect value of the running skill with that id (4001 to 4012); zero
    // when none runs. `value` is the coin reward for 4009, 4010 and 4012.
    static BigNumber getSkillEffect(int effectId, const BigNumber* value);
    // The prestige reset: every skill level 1, locked, off the bar, idle.
    static void skillDataReset();

    bool isRunning() const { return mySkill->isEnable != 0 && mySkill->timeStamp != 0; }

    std::unique_ptr<DBSkillInfo> skillInfo;
    std::unique_ptr<DBMySKill> mySkill;
};
