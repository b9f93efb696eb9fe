/*
 * Loads artifact records from the catalogue, each with its level rows attached, and caches them on
 * first use in artifact_order. Lookups return a copy of the cached record, but the copies share
 * one read-only level list.
 */
#include "data/DBArtifact.h"

#include "data/Record.h"

namespace {
record::Cache<DBArtifact> s_artifacts;
int idOf(const DBArtifact& a) { return a.artifactId; }
}  // namespace

std::unique_ptr<DBArtifact> DBArtifact::create() {
    auto row = std::make_unique<DBArtifact>();
    row->init();
    return row;
}

std::unique_ptr<DBArtifact> DBArtifact::create(int id) {
    auto row = std::make_unique<DBArtifact>();
    row->init(id);
    return row;
}

bool DBArtifact::init() { return true; }

bool DBArtifact::init(int id) {
    artifactId = artifactOrder = artifactTier = 0;
    artifactName.assign(1, '0');
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM artifact WHERE artifact_id=?");
    st.bind(id);
    if (st.step()) st.read(artifactId).read(artifactName).read(artifactOrder).read(artifactTier).readAll(ext);
    // Runs after the read because it uses the id from the row; with no row found, that id is 0.
    levels = std::make_shared<std::vector<DBArtifactSingle>>(
        DBArtifactSingle::getAllArtifactSingleInfoForArtifactId(artifactId));
    return true;
}

const std::vector<DBArtifact*>& DBArtifact::getAllArtifactInfo() {
    if (s_artifacts.built()) return s_artifacts.all();
    return s_artifacts.build(
        statement::queryIds(record::catalogue(), "select artifact_id from artifact ORDER BY artifact_order ASC"),
        [](int id) { return create(id); });
}

std::unique_ptr<DBArtifact> DBArtifact::getArtifactInfo(int id) {
    getAllArtifactInfo();
    DBArtifact* row = s_artifacts.find(id, idOf);
    // The blank record for an unknown id still has a level list, an empty one, so callers can
    // dereference levels without a null check.
    return row ? std::make_unique<DBArtifact>(*row) : create();
}
