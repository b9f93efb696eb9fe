/*
 * Stores and restores the state of a player's skill, including the start times of its firing and
 * its cooldown. Loading passes both times through the current clock before the caller sees them,
 * while saving writes the fields just as they stand. A new row gets its mySkillId from the insert,
 * and updateDatabase relies on that id.
 */
#include "data/DBMySKill.h"

#include "data/Record.h"
#include "data/StoredValues.h"
#include "engine/Clock.h"

std::unique_ptr<DBMySKill> DBMySKill::create() {
    auto row = std::make_unique<DBMySKill>();
    row->init();
    return row;
}

std::unique_ptr<DBMySKill> DBMySKill::create(int id) {
    auto row = std::make_unique<DBMySKill>();
    row->init(id);
    return row;
}

bool DBMySKill::init() { return true; }

bool DBMySKill::init(int id) {
    // Without a matching row all numbers stay 0, which also means that neither time is running.
    mySkillId = skillId = myLevel = timeStamp = cooldownTimeStamp = isActive = isEnable = 0;
    record::setTexts(ext, "0");
    Statement st(record::player(), "SELECT * FROM my_skill WHERE my_skill_id=?");
    st.bind(id);
    if (st.step())
        st.read(mySkillId)
            .read(skillId)
            .read(myLevel, 0, stored::kMaxLevel)
            .read(timeStamp)
            .read(cooldownTimeStamp)
            .read(isActive)
            .read(isEnable)
            .readAll(ext);
    // Stamps ahead of the clock (it was set back) count from now, so a skill
    // never runs or cools down longer than its own times.
    const int64_t now = engine::Clock::getInstance()->seconds();
    // Both stamps are checked against the same reading of the clock, so they cannot be judged by
    // two different seconds. The corrected values exist only in this object; the stored row keeps
    // its old ones until updateDatabase runs.
    timeStamp = stored::stamp(timeStamp, now);
    cooldownTimeStamp = stored::stamp(cooldownTimeStamp, now);
    return true;
}

void DBMySKill::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO my_skill (skill_id,my_level,time_stamp,cooldown_time_stamp,is_active,is_enable,ext1,"
                 "ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Fifteen values, six fields and nine ext texts, in the order of the column list.
    st.bind(skillId).bind(myLevel).bind(timeStamp).bind(cooldownTimeStamp).bind(isActive).bind(isEnable).bindAll(ext);
    mySkillId = statement::insertReturningId(st, record::player());
}

void DBMySKill::updateDatabase() {
    Statement st(record::player(),
                 "UPDATE my_skill SET skill_id=?, my_level=?, time_stamp=?, cooldown_time_stamp=?, is_active=?, "
                 "is_enable=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?,ext6=?, ext7=?, ext8=?, ext9=? WHERE "
                 "my_skill_id=?");
    // Same order as the insert, with mySkillId added as the sixteenth value for WHERE.
    st.bind(skillId)
        .bind(myLevel)
        .bind(timeStamp)
        .bind(cooldownTimeStamp)
        .bind(isActive)
        .bind(isEnable)
        .bindAll(ext)
        .bind(mySkillId);
    st.run();
}

void DBMySKill::deleteDatabase(int id) {
    Statement st(record::player(), "DELETE FROM my_skill WHERE my_skill_id=?");
    st.bind(id);
    st.run();
}

void DBMySKill::deleteAllDatabase() { statement::execute(record::player(), "DELETE FROM my_skill"); }
