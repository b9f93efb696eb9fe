/*
 * Loads, stores and resets wallet rows through SQL on the player database. A loaded object is a
 * detached copy: changes to its fields reach the table only through an insert or update. Updates,
 * and the resets built on them, also announce the amount through the shared Resources signal,
 * while inserts and deletes do not.
 */
#include "data/DBResourceInfo.h"

#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "numbers/ClickerCalculation.h"

std::unique_ptr<DBResourceInfo> DBResourceInfo::create() {
    auto row = std::make_unique<DBResourceInfo>();
    row->init();
    return row;
}

std::unique_ptr<DBResourceInfo> DBResourceInfo::create(int id) {
    auto row = std::make_unique<DBResourceInfo>();
    row->init(id);
    return row;
}

bool DBResourceInfo::init() { return true; }

bool DBResourceInfo::init(int id) {
    // With no matching row these values stay, so resourceId is 0 instead of the id asked for.
    resourceId = 0;
    resourceName = amount = amountExp = capacity = bucksValue = "0";
    record::setTexts(ext, "0");
    Statement st(record::player(), "SELECT * FROM resources WHERE resourceid=?");
    st.bind(id);
    // SELECT * delivers columns by position, so the reads must follow the table's column order.
    if (st.step())
        st.read(resourceId)
            .read(resourceName)
            .read(amount)
            .read(amountExp)
            .read(capacity)
            .read(bucksValue)
            .readAll(ext);
    return true;
}

void DBResourceInfo::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO resources (resource_name,amount,amount_exp,capacity,bucks_value,ext1,ext2,ext3,ext4,"
                 "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(resourceName).bind(amount).bind(amountExp).bind(capacity).bind(bucksValue).bindAll(ext);
    resourceId = statement::insertReturningId(st, record::player());
}

bool DBResourceInfo::updateDatabase() {
    bool written = false;
    {
        Statement st(record::player(),
                     "UPDATE resources SET resource_name=?, amount=?, amount_exp=?, capacity=?, bucks_value=?, ext1=?, "
                     "ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE resourceid=?");
        st.bind(resourceName)
            .bind(amount)
            .bind(amountExp)
            .bind(capacity)
            .bind(bucksValue)
            .bindAll(ext)
            .bind(resourceId);
        // An UPDATE that matches no row still succeeds in SQLite, hence the check for one changed
        // row, made before another write replaces the count.
        written = st.run() && sqlite3_changes(record::player()) == 1;
    }
    // Emitted even when nothing was written, with the amounts held by this object.
    Resources::sharedManager()->resourceSaved.emit(resourceId, ClickerCalculation::getNewVector(amount, amountExp));
    return written;
}

void DBResourceInfo::deleteDatabase(int id) {
    Statement st(record::player(), "DELETE FROM resources WHERE resourceid=?");
    st.bind(id);
    st.run();
}

void DBResourceInfo::deleteAllDatabase() { statement::execute(record::player(), "DELETE FROM resources"); }

std::string DBResourceInfo::getDefaultAmount(int id) {
    if (id == resource::kTapDamage) return "1";
    if (id == resource::kMana) return "150";
    return "0";
}

bool DBResourceInfo::resetResource() {
    // Counts as success without a write or a signal.
    if (resourceId == resource::kLifetimePrestige) return true;
    amount = getDefaultAmount(resourceId);
    amountExp = "0";
    return updateDatabase();
}
