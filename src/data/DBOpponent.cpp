/*
 * Serves opponent rows from the catalogue database through a cache that is filled on the first
 * request. The list function hands out the cached rows themselves, while the lookup by id hands
 * out a copy.
 */
#include "data/DBOpponent.h"

#include "data/Record.h"

namespace {
record::Cache<DBOpponent> s_opponents;
}

std::unique_ptr<DBOpponent> DBOpponent::create() {
    auto row = std::make_unique<DBOpponent>();
    row->init();
    return row;
}

std::unique_ptr<DBOpponent> DBOpponent::create(int opponentId) {
    auto row = std::make_unique<DBOpponent>();
    row->init(opponentId);
    return row;
}

bool DBOpponent::init() { return true; }

bool DBOpponent::init(int id) {
    opponentId = 0;
    opponentName = opponentTitle = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM opponent WHERE opponent_id=?");
    st.bind(id);
    if (st.step()) st.read(opponentId).read(opponentName).read(opponentTitle).readAll(ext);
    return true;
}

const std::vector<DBOpponent*>& DBOpponent::getAllOpponentInfo() {
    if (s_opponents.built()) return s_opponents.all();
    // Each id from the query is loaded by its own SELECT through create(id).
    return s_opponents.build(statement::queryIds(record::catalogue(), "select opponent_id from opponent"),
                             [](int id) { return create(id); });
}

std::unique_ptr<DBOpponent> DBOpponent::getOpponentInfo(int id) {
    // Fills the cache first, as find only looks there. An unknown id gives an empty row with
    // opponentId 0, not null.
    getAllOpponentInfo();
    DBOpponent* row = s_opponents.find(id, [](const DBOpponent& o) { return o.opponentId; });
    return row ? std::make_unique<DBOpponent>(*row) : create();
}
