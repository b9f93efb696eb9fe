/*
 * Caches the hero upgrades of the catalogue, sorts them for a hero and takes their effect text
 * apart. The lists and lookups for callers are copies, except getAllUpgradeInfo, which exposes the
 * cached rows. The effect stays a text in the row and is parsed again at each getEffect call.
 */
#include "data/DBUpgrade.h"

#include "data/Record.h"
#include "data/TextParse.h"

namespace {
record::Cache<DBUpgrade> s_upgrades;
int idOf(const DBUpgrade& u) { return u.upgradeId; }
}  // namespace

std::unique_ptr<DBUpgrade> DBUpgrade::create() {
    auto row = std::make_unique<DBUpgrade>();
    row->init();
    return row;
}

std::unique_ptr<DBUpgrade> DBUpgrade::create(int id) {
    auto row = std::make_unique<DBUpgrade>();
    row->init(id);
    return row;
}

bool DBUpgrade::init() { return true; }

bool DBUpgrade::init(int id) {
    upgradeId = heroId = unlockLevel = sortKey = 0;
    upgradeName = upgradeIcon = upgradePrice = upgradeEffect = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM upgrade WHERE upgrade_id=?");
    st.bind(id);
    if (st.step())
        st.read(upgradeId)
            .read(heroId)
            .read(upgradeName)
            .read(upgradeIcon)
            .read(unlockLevel)
            .read(sortKey)
            .read(upgradePrice)
            .read(upgradeEffect)
            .readAll(ext);
    return true;
}

const std::vector<DBUpgrade*>& DBUpgrade::getAllUpgradeInfo() {
    if (s_upgrades.built()) return s_upgrades.all();
    return s_upgrades.build(statement::queryIds(record::catalogue(), "select upgrade_id from upgrade"),
                            [](int id) { return create(id); });
}

std::unique_ptr<DBUpgrade> DBUpgrade::getUpgradeInfo(int id) {
    getAllUpgradeInfo();
    DBUpgrade* row = s_upgrades.find(id, idOf);
    return row ? std::make_unique<DBUpgrade>(*row) : create();
}

std::vector<DBUpgrade> DBUpgrade::getAllUpgradeInfoForHeroId(int heroId) {
    std::vector<DBUpgrade> list;
    for (const DBUpgrade* upgrade : getAllUpgradeInfo()) {
        if (upgrade->heroId != heroId) continue;
        // Insertion sort: the new upgrade goes before the first one with a larger key. Keys 20,
        // 10, 20 come out as 10, 20, 20 with the two 20s in load order, because <= steps past
        // equal keys.
        auto at = list.begin();
        while (at != list.end() && at->sortKey <= upgrade->sortKey) ++at;
        list.insert(at, *upgrade);
    }
    return list;
}

bool DBUpgrade::getEffect(int& resourceId, std::string& percent) const {
    // Both outputs are set before parsing, so a failed call leaves no old values behind.
    resourceId = 0;
    percent = "0";
    const std::vector<std::string> parts = textParse::split(upgradeEffect, ",");
    int id = 0;
    // The size test comes first because the others index parts. "102,050" gives id 102 and
    // percentage "50"; "102" alone has one part and returns false.
    if (parts.size() != 2 || !textParse::toInt(parts[0], id) || !textParse::isDigits(parts[1])) return false;
    resourceId = id;
    percent = textParse::trimLeadingZeros(parts[1]);
    return true;
}
