/*
 * Loads every artifact level row into one cache and serves it whole, by row id, or grouped by
 * artifact. DBArtifact uses the grouped form to build its level list, which ArtifactData then
 * indexes by level.
 */
#include "data/DBArtifactSingle.h"

#include <algorithm>

#include "data/Record.h"

namespace {
record::Cache<DBArtifactSingle> s_rows;
int idOf(const DBArtifactSingle& r) { return r.artifactSingleId; }
}  // namespace

std::unique_ptr<DBArtifactSingle> DBArtifactSingle::create() {
    auto row = std::make_unique<DBArtifactSingle>();
    row->init();
    return row;
}

std::unique_ptr<DBArtifactSingle> DBArtifactSingle::create(int id) {
    auto row = std::make_unique<DBArtifactSingle>();
    row->init(id);
    return row;
}

bool DBArtifactSingle::init() { return true; }

bool DBArtifactSingle::init(int id) {
    artifactSingleId = artifactId = level = 0;
    price = effects = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM artifact_single WHERE artifact_single_id=?");
    st.bind(id);
    if (st.step()) st.read(artifactSingleId).read(artifactId).read(level).read(price).read(effects).readAll(ext);
    return true;
}

const std::vector<DBArtifactSingle*>& DBArtifactSingle::getAllArtifactSingleInfo() {
    if (s_rows.built()) return s_rows.all();
    // No order is requested from the database here; the grouped form sorts for itself.
    return s_rows.build(statement::queryIds(record::catalogue(), "select artifact_single_id from artifact_single"),
                        [](int id) { return create(id); });
}

std::unique_ptr<DBArtifactSingle> DBArtifactSingle::getArtifactSingleInfo(int id) {
    getAllArtifactSingleInfo();
    DBArtifactSingle* row = s_rows.find(id, idOf);
    return row ? std::make_unique<DBArtifactSingle>(*row) : create();
}

// Scans the whole cache on each call and returns an empty list for an artifact without rows.
std::vector<DBArtifactSingle> DBArtifactSingle::getAllArtifactSingleInfoForArtifactId(int artifactId) {
    std::vector<DBArtifactSingle> list;
    for (const DBArtifactSingle* row : getAllArtifactSingleInfo())
        if (row->artifactId == artifactId) list.push_back(*row);
    // Rows of levels 2, 0, 1 come out as 0, 1, 2. A position equals its level only while the
    // levels start at 0 without gaps or repeats, which this sort does not check.
    std::stable_sort(list.begin(), list.end(),
                     [](const DBArtifactSingle& a, const DBArtifactSingle& b) { return a.level < b.level; });
    return list;
}
