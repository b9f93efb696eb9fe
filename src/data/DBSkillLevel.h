#pragma once
// One row of the catalogue table "skill_level": the upgrade price and effect
// value of one level of a skill. A skill's rows in table order are its levels
// 1, 2, 3, ...
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBSkillLevel {
public:
    virtual ~DBSkillLevel() = default;
    static std::unique_ptr<DBSkillLevel> create();
    static std::unique_ptr<DBSkillLevel> create(int skillLevelId);
    bool init();
    bool init(int skillLevelId);
    void show() {}

    static const std::vector<DBSkillLevel*>& getAllSkillLevelInfo();
    static std::unique_ptr<DBSkillLevel> getSkillLevelInfo(int skillLevelId);
    // References into the cache, in cache order.
    static std::vector<const DBSkillLevel*> getAllSkillLevelInfoForSkillId(int skillId);

    int skillLevelId = 0;
    int skillId = 0;
    std::string cost;
    std::string costExp;
    std::string effectValue;
    std::array<std::string, 9> ext;
};
