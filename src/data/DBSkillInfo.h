#pragma once
// One row of the catalogue table "skill_info": an active skill. Its id is also
// its effect id (4001 to 4012 carry behaviour).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/DBSkillLevel.h"

class DBSkillInfo {
public:
    virtual ~DBSkillInfo() = default;
    static std::unique_ptr<DBSkillInfo> create();
    static std::unique_ptr<DBSkillInfo> create(int skillId);
    bool init();
    bool init(int skillId);
    void show() {}

    // The catalogue in skill_order, loaded on first call.
    static const std::vector<DBSkillInfo*>& getAllSkillInfo();
    static std::unique_ptr<DBSkillInfo> getSkillInfo(int skillId);

    int skillId = 0;
    std::string skillName;
    std::string skillDescription;  // "%d" stands for the effect value
    std::string cooldown;          // duration text: "1m 30s"
    std::string duration;
    int unlockHeroId = 0;
    int skillOrder = 0;
    std::string manaCost;
    std::array<std::string, 9> ext;
    // The skill's level rows (level 1 first), shared with the level cache.
    std::shared_ptr<const std::vector<const DBSkillLevel*>> levels =
        std::make_shared<std::vector<const DBSkillLevel*>>();
};
