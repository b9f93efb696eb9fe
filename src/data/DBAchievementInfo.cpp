/*
 * Loads achievement rows from the catalogue database into one cache shared by the whole program.
 * The first list request queries the ids in achieve_order and builds a record for each through
 * create(id); later requests reuse that list. Lookups by id search the same cache and hand out a
 * copy, so editing the result leaves the cached row alone.
 */
#include "data/DBAchievementInfo.h"

#include "data/Record.h"

namespace {
record::Cache<DBAchievementInfo> s_achievements;
int idOf(const DBAchievementInfo& a) { return a.achieveId; }
}  // namespace

std::unique_ptr<DBAchievementInfo> DBAchievementInfo::create() {
    auto row = std::make_unique<DBAchievementInfo>();
    row->init();
    return row;
}

std::unique_ptr<DBAchievementInfo> DBAchievementInfo::create(int id) {
    auto row = std::make_unique<DBAchievementInfo>();
    row->init(id);
    return row;
}

bool DBAchievementInfo::init() { return true; }

bool DBAchievementInfo::init(int id) {
    // A missing row keeps the requested id: the achievement stays listed but
    // is never evaluated (kind 0).
    achieveId = id;
    achieveType = achieveOrder = achieveIcon = 0;
    achieveTitle = achieveText = achieveKey = achieveSteps = achieveRewards = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM achievement_info WHERE achieve_id=?");
    st.bind(id);
    // SELECT * is read by position, so this chain has to follow the table's column order, with ext
    // taking the columns after achieve_icon.
    if (st.step())
        st.read(achieveId)
            .read(achieveTitle)
            .read(achieveText)
            .read(achieveType)
            .read(achieveKey)
            .read(achieveSteps)
            .read(achieveRewards)
            .read(achieveOrder)
            .read(achieveIcon)
            .readAll(ext);
    return true;
}

const std::vector<DBAchievementInfo*>& DBAchievementInfo::getAllAchievementInfo() {
    if (s_achievements.built()) return s_achievements.all();
    return s_achievements.build(
        statement::queryIds(record::catalogue(), "select achieve_id from achievement_info ORDER BY achieve_order ASC"),
        [](int id) { return create(id); });
}

std::unique_ptr<DBAchievementInfo> DBAchievementInfo::getAchievementInfo(int id) {
    // Makes sure the cache is filled before it is searched.
    getAllAchievementInfo();
    DBAchievementInfo* row = s_achievements.find(id, idOf);
    // An unknown id gives a blank record with achieveId 0, not the requested id that create(id)
    // would keep.
    return row ? std::make_unique<DBAchievementInfo>(*row) : create();
}
