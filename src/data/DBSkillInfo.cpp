/*
 * Loads the skill catalogue into a cache on first use and attaches to each skill the list of its
 * level rows. Those rows belong to the cache of DBSkillLevel, so loading a skill also loads that
 * cache.
 */
#include "data/DBSkillInfo.h"

#include "data/Record.h"

namespace {
record::Cache<DBSkillInfo> s_skills;
int idOf(const DBSkillInfo& s) { return s.skillId; }
}  // namespace

std::unique_ptr<DBSkillInfo> DBSkillInfo::create() {
    auto row = std::make_unique<DBSkillInfo>();
    row->init();
    return row;
}

std::unique_ptr<DBSkillInfo> DBSkillInfo::create(int id) {
    auto row = std::make_unique<DBSkillInfo>();
    row->init(id);
    return row;
}

bool DBSkillInfo::init() { return true; }

bool DBSkillInfo::init(int id) {
    skillId = unlockHeroId = skillOrder = 0;
    skillName = skillDescription = cooldown = duration = manaCost = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM skill_info WHERE skill_id=?");
    st.bind(id);
    if (st.step())
        st.read(skillId)
            .read(skillName)
            .read(skillDescription)
            .read(cooldown)
            .read(duration)
            .read(unlockHeroId)
            .read(skillOrder)
            .read(manaCost)
            .readAll(ext);
    // Uses the skillId just read, so this must follow the reads; without a matching row it
    // searches for id 0.
    levels = std::make_shared<std::vector<const DBSkillLevel*>>(DBSkillLevel::getAllSkillLevelInfoForSkillId(skillId));
    return true;
}

const std::vector<DBSkillInfo*>& DBSkillInfo::getAllSkillInfo() {
    if (s_skills.built()) return s_skills.all();
    return s_skills.build(
        statement::queryIds(record::catalogue(), "select skill_id from skill_info ORDER BY skill_order ASC"),
        [](int id) { return create(id); });
}

std::unique_ptr<DBSkillInfo> DBSkillInfo::getSkillInfo(int id) {
    getAllSkillInfo();
    DBSkillInfo* row = s_skills.find(id, idOf);
    // The copy shares the levels vector with the cached skill, as copying a shared_ptr does not
    // copy what it points to.
    return row ? std::make_unique<DBSkillInfo>(*row) : create();
}
