#pragma once
// One row of the catalogue table "artifact_single": one level of an artifact,
// with its upgrade price ("kind,points") and its effects ("id,number;id,number").
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBArtifactSingle {
public:
    virtual ~DBArtifactSingle() = default;
    static std::unique_ptr<DBArtifactSingle> create();
    static std::unique_ptr<DBArtifactSingle> create(int artifactSingleId);
    bool init();
    bool init(int artifactSingleId);
    void show() {}

    static const std::vector<DBArtifactSingle*>& getAllArtifactSingleInfo();
    static std::unique_ptr<DBArtifactSingle> getArtifactSingleInfo(int artifactSingleId);
    // Copies of the artifact's rows sorted by level; equal levels keep table order.
    static std::vector<DBArtifactSingle> getAllArtifactSingleInfoForArtifactId(int artifactId);

    int artifactSingleId = 0;
    int artifactId = 0;
    int level = 0;
    std::string price;
    std::string effects;
    std::array<std::string, 9> ext;
};
