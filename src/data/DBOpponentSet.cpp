/*
 * Reads opponent sets from the catalogue and keeps them in a cache built on first use. Each set
 * holds its ids twice, as the fixed array read from the columns and as a vector copied from it.
 */
#include "data/DBOpponentSet.h"

#include "data/Record.h"

namespace {
record::Cache<DBOpponentSet> s_sets;
int idOf(const DBOpponentSet& s) { return s.opponentSetId; }
}  // namespace

std::unique_ptr<DBOpponentSet> DBOpponentSet::create() {
    auto row = std::make_unique<DBOpponentSet>();
    row->init();
    return row;
}

std::unique_ptr<DBOpponentSet> DBOpponentSet::create(int id) {
    auto row = std::make_unique<DBOpponentSet>();
    row->init(id);
    return row;
}

bool DBOpponentSet::init() { return true; }

bool DBOpponentSet::init(int id) {
    opponentSetId = 0;
    opponentIds.fill(0);
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM opponent_set WHERE opponent_set_id=?");
    st.bind(id);
    if (st.step()) {
        st.read(opponentSetId);
        // Ten columns follow the set id, and the loop fills the array in that order.
        for (int& opponent : opponentIds) st.read(opponent);
        st.readAll(ext);
    }
    // Runs for a missing row too, so the list then holds ten zeros. A row from create() without an
    // id has an empty list.
    setOpponentList();
    return true;
}

// assign replaces the old content, so repeated calls do not lengthen the list.
void DBOpponentSet::setOpponentList() { opponentList.assign(opponentIds.begin(), opponentIds.end()); }

const std::vector<DBOpponentSet*>& DBOpponentSet::getAllOpponentSetInfo() {
    if (s_sets.built()) return s_sets.all();
    return s_sets.build(statement::queryIds(record::catalogue(), "select opponent_set_id from opponent_set"),
                        [](int id) { return create(id); });
}

std::unique_ptr<DBOpponentSet> DBOpponentSet::getOpponentSetInfo(int id) {
    getAllOpponentSetInfo();
    DBOpponentSet* row = s_sets.find(id, idOf);
    return row ? std::make_unique<DBOpponentSet>(*row) : create();
}
