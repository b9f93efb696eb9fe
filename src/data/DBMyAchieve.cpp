/*
 * Reads, inserts, updates and deletes the player's achievement progress rows. Nothing is cached
 * here: each create(id) queries the player database, and changes to a record stay in memory until
 * it is inserted or updated.
 */
#include "data/DBMyAchieve.h"

#include "data/Record.h"

std::unique_ptr<DBMyAchieve> DBMyAchieve::create() {
    auto row = std::make_unique<DBMyAchieve>();
    row->init();
    return row;
}

std::unique_ptr<DBMyAchieve> DBMyAchieve::create(int id) {
    auto row = std::make_unique<DBMyAchieve>();
    row->init(id);
    return row;
}

bool DBMyAchieve::init() { return true; }

bool DBMyAchieve::init(int id) {
    myAchieveId = achieveId = 0;
    achieveCurrentStep = achieveStatus = "0";
    record::setTexts(ext, "0");
    Statement st(record::player(), "SELECT * FROM my_achieve WHERE my_achieveid=?");
    st.bind(id);
    // With no matching row, myAchieveId stays 0 and the texts stay "0".
    if (st.step()) st.read(myAchieveId).read(achieveId).read(achieveCurrentStep).read(achieveStatus).readAll(ext);
    return true;
}

void DBMyAchieve::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO my_achieve (achieveid,achieve_current_step,achieve_status,ext1,ext2,ext3,ext4,ext5,ext6,"
                 "ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    // Three fields and nine ext texts fill the twelve placeholders in column order; the key is
    // left to the database.
    st.bind(achieveId).bind(achieveCurrentStep).bind(achieveStatus).bindAll(ext);
    // Keeps the new key so that a later updateDatabase finds this row.
    myAchieveId = statement::insertReturningId(st, record::player());
}

void DBMyAchieve::updateDatabase() {
    Statement st(record::player(),
                 "UPDATE my_achieve SET achieveid=?, achieve_current_step=?, achieve_status=?, ext1=?, ext2=?, ext3=?, "
                 "ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE my_achieveid=?");
    // The key is bound last because its placeholder stands in the WHERE clause.
    st.bind(achieveId).bind(achieveCurrentStep).bind(achieveStatus).bindAll(ext).bind(myAchieveId);
    st.run();
}

void DBMyAchieve::deleteDatabase(int id) {
    Statement st(record::player(), "DELETE FROM my_achieve WHERE my_achieveid=?");
    st.bind(id);
    st.run();
}

void DBMyAchieve::deleteAllDatabase() { statement::execute(record::player(), "DELETE FROM my_achieve"); }
