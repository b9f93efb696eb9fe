/*
 * Loads hero records with their upgrades from the catalogue and caches them on first use. Lookups
 * return copies that share the cached upgrade list, and an unknown id gives a blank hero with
 * heroId 0.
 */
#include "data/DBHero.h"

#include "data/Record.h"

namespace {
record::Cache<DBHero> s_heroes;
int idOf(const DBHero& h) { return h.heroId; }
}  // namespace

std::unique_ptr<DBHero> DBHero::create() {
    auto row = std::make_unique<DBHero>();
    row->init();
    return row;
}

std::unique_ptr<DBHero> DBHero::create(int id) {
    auto row = std::make_unique<DBHero>();
    row->init(id);
    return row;
}

bool DBHero::init() { return true; }

bool DBHero::init(int id) {
    heroId = heroKind = 0;
    heroName = heroPrice = heroTitle = heroDps = heroDpsExp = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM hero WHERE hero_id=?");
    st.bind(id);
    // Columns are read by position, so the chain must match the table's order; the rest of the row
    // goes into ext.
    if (st.step())
        st.read(heroId)
            .read(heroName)
            .read(heroKind)
            .read(heroPrice)
            .read(heroTitle)
            .read(heroDps)
            .read(heroDpsExp)
            .readAll(ext);
    // Uses the requested id rather than heroId, so the lookup does not depend on the hero row
    // being found.
    upgrades = std::make_shared<std::vector<DBUpgrade>>(DBUpgrade::getAllUpgradeInfoForHeroId(id));
    return true;
}

const std::vector<DBHero*>& DBHero::getAllHeroInfo() {
    if (s_heroes.built()) return s_heroes.all();
    return s_heroes.build(statement::queryIds(record::catalogue(), "select hero_id from hero ORDER BY hero_order ASC"),
                          [](int id) { return create(id); });
}

std::unique_ptr<DBHero> DBHero::getHeroInfo(int id) {
    getAllHeroInfo();
    DBHero* row = s_heroes.find(id, idOf);
    return row ? std::make_unique<DBHero>(*row) : create();
}
