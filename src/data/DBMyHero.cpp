/*
 * Moves hero rows between the player database and plain objects whose fields the caller edits
 * directly. Changes stay in memory until insertIntoDatabase or updateDatabase is called. The
 * insert must come first for a new row, since it sets myHeroId, which the update uses to find the
 * row.
 */
#include "data/DBMyHero.h"

#include "data/Record.h"
#include "data/StoredValues.h"

std::unique_ptr<DBMyHero> DBMyHero::create() {
    auto row = std::make_unique<DBMyHero>();
    row->init();
    return row;
}

std::unique_ptr<DBMyHero> DBMyHero::create(int id) {
    auto row = std::make_unique<DBMyHero>();
    row->init(id);
    return row;
}

bool DBMyHero::init() { return true; }

bool DBMyHero::init(int id) {
    myHeroId = heroId = myHeroLevel = 0;
    // These defaults stay when no row matches. The row from create() without an id leaves the same
    // texts empty instead of "0".
    myHeroName = myHeroDps = myHeroDpsExp = upgradeList = "0";
    record::setTexts(ext, "0");
    Statement st(record::player(), "SELECT * FROM my_hero WHERE my_hero_id=?");
    st.bind(id);
    // Column order of SELECT * decides which field gets which value; the level is read with the
    // bounds 0 and stored::kMaxLevel.
    if (st.step())
        st.read(myHeroId)
            .read(heroId)
            .read(myHeroName)
            .read(myHeroLevel, 0, stored::kMaxLevel)
            .read(myHeroDps)
            .read(myHeroDpsExp)
            .read(upgradeList)
            .readAll(ext);
    return true;
}

void DBMyHero::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO my_hero (hero_id,my_hero_name,my_hero_level,my_hero_dps,my_hero_dps_exp,upgrade_list,"
                 "ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // myHeroId is not bound here: the database assigns it, and it is stored in the object below.
    st.bind(heroId)
        .bind(myHeroName)
        .bind(myHeroLevel)
        .bind(myHeroDps)
        .bind(myHeroDpsExp)
        .bind(upgradeList)
        .bindAll(ext);
    myHeroId = statement::insertReturningId(st, record::player());
}

void DBMyHero::updateDatabase() {
    Statement st(record::player(),
                 "UPDATE my_hero SET hero_id=?, my_hero_name=?, my_hero_level=?, my_hero_dps=?, my_hero_dps_exp=?, "
                 "upgrade_list=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE "
                 "my_hero_id=?");
    // The id comes sixteenth, after six fields and nine ext texts, because WHERE is last in the
    // statement.
    st.bind(heroId)
        .bind(myHeroName)
        .bind(myHeroLevel)
        .bind(myHeroDps)
        .bind(myHeroDpsExp)
        .bind(upgradeList)
        .bindAll(ext)
        .bind(myHeroId);
    st.run();
}

void DBMyHero::deleteDatabase(int id) {
    Statement st(record::player(), "DELETE FROM my_hero WHERE my_hero_id=?");
    st.bind(id);
    st.run();
}

void DBMyHero::deleteAllDatabase() { statement::execute(record::player(), "DELETE FROM my_hero"); }
