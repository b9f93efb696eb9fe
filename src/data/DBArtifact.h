#pragma once
// One row of the catalogue table "artifact", with its level rows.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/DBArtifactSingle.h"

class DBArtifact {
public:
    virtual ~DBArtifact() = default;
    static std::unique_ptr<DBArtifact> create();
    static std::unique_ptr<DBArtifact> create(int artifactId);
    bool init();
    bool init(int artifactId);
    void show() {}

    // The catalogue in artifact_order, loaded on first call.
    static const std::vector<DBArtifact*>& getAllArtifactInfo();
    static std::unique_ptr<DBArtifact> getArtifactInfo(int artifactId);

    int artifactId = 0;
    std::string artifactName;
    int artifactOrder = 0;
    int artifactTier = 0;
    std::array<std::string, 9> ext;
    // Level rows by level (position L is the row of level L); shared by copies.
    std::shared_ptr<const std::vector<DBArtifactSingle>> levels = std::make_shared<std::vector<DBArtifactSingle>>();
};
