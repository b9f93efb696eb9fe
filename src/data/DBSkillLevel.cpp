/*
 * Caches the catalogue's skill levels, with their prices and effect values, on first use. Lookups
 * by id return copies, but the list for a skill points into the cache, so its pointers must not be
 * deleted by the caller.
 */
#include "data/DBSkillLevel.h"

#include "data/Record.h"

namespace {
record::Cache<DBSkillLevel> s_levels;
int idOf(const DBSkillLevel& l) { return l.skillLevelId; }
}  // namespace

std::unique_ptr<DBSkillLevel> DBSkillLevel::create() {
    auto row = std::make_unique<DBSkillLevel>();
    row->init();
    return row;
}

std::unique_ptr<DBSkillLevel> DBSkillLevel::create(int id) {
    auto row = std::make_unique<DBSkillLevel>();
    row->init(id);
    return row;
}

bool DBSkillLevel::init() { return true; }

bool DBSkillLevel::init(int id) {
    skillLevelId = skillId = 0;
    cost = costExp = effectValue = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM skill_level WHERE skill_level_id=?");
    st.bind(id);
    // Follows the column order of the table; with no match the defaults above remain.
    if (st.step()) st.read(skillLevelId).read(skillId).read(cost).read(costExp).read(effectValue).readAll(ext);
    return true;
}

const std::vector<DBSkillLevel*>& DBSkillLevel::getAllSkillLevelInfo() {
    if (s_levels.built()) return s_levels.all();
    return s_levels.build(statement::queryIds(record::catalogue(), "select skill_level_id from skill_level"),
                          [](int id) { return create(id); });
}

std::unique_ptr<DBSkillLevel> DBSkillLevel::getSkillLevelInfo(int id) {
    getAllSkillLevelInfo();
    DBSkillLevel* row = s_levels.find(id, idOf);
    return row ? std::make_unique<DBSkillLevel>(*row) : create();
}

// Goes through the whole cache and keeps its order. Rows for skills 4001, 4002, 4001 give two
// pointers for 4001, to the first and third row. An unknown skill gives an empty list.
std::vector<const DBSkillLevel*> DBSkillLevel::getAllSkillLevelInfoForSkillId(int skillId) {
    std::vector<const DBSkillLevel*> list;
    for (const DBSkillLevel* level : getAllSkillLevelInfo())
        if (level->skillId == skillId) list.push_back(level);
    return list;
}
