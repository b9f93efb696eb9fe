/*
 * Loads, inserts, updates and deletes rows of my_artifact in the player database. The loading
 * create starts from zeros and overwrites them only if the id matches, so a missing row shows as
 * myArtifactId 0, not as a null pointer. A new row has to be inserted before it can be updated,
 * because the insert gives it the id that updateDatabase searches for.
 */
#include "data/DBMyArtifact.h"

#include "data/Record.h"
#include "data/StoredValues.h"

std::unique_ptr<DBMyArtifact> DBMyArtifact::create() {
    auto row = std::make_unique<DBMyArtifact>();
    row->init();
    return row;
}

std::unique_ptr<DBMyArtifact> DBMyArtifact::create(int id) {
    auto row = std::make_unique<DBMyArtifact>();
    row->init(id);
    return row;
}

bool DBMyArtifact::init() { return true; }

bool DBMyArtifact::init(int id) {
    myArtifactId = artifactId = myArtifactLevel = 0;
    record::setTexts(ext, "0");
    Statement st(record::player(), "SELECT * FROM my_artifact WHERE my_artifact_id=?");
    st.bind(id);
    // The reads take the columns of SELECT * in table order, so this chain has to match it.
    if (st.step()) st.read(myArtifactId).read(artifactId).read(myArtifactLevel, 0, stored::kMaxLevel).readAll(ext);
    return true;
}

void DBMyArtifact::insertIntoDatabase() {
    Statement st(record::player(),
                 "INSERT INTO my_artifact (artifact_id,my_artifact_level,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(artifactId).bind(myArtifactLevel).bindAll(ext);
    myArtifactId = statement::insertReturningId(st, record::player());
}

void DBMyArtifact::updateDatabase() {
    Statement st(record::player(),
                 "UPDATE my_artifact SET artifact_id=?, my_artifact_level=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, "
                 "ext6=?, ext7=?, ext8=?, ext9=? WHERE my_artifact_id=?");
    // Twelve values in placeholder order: two fields, nine ext texts, then the id for WHERE.
    st.bind(artifactId).bind(myArtifactLevel).bindAll(ext).bind(myArtifactId);
    st.run();
}

void DBMyArtifact::deleteDatabase(int id) {
    Statement st(record::player(), "DELETE FROM my_artifact WHERE my_artifact_id=?");
    st.bind(id);
    st.run();
}

void DBMyArtifact::deleteAllDatabase() { statement::execute(record::player(), "DELETE FROM my_artifact"); }
