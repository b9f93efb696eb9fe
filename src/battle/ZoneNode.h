#pragma once
// The battle node of the game scene.
#include "engine/Node.h"
#include "engine/Scene.h"

class ZoneNode : public engine::Node {
public:
    // A new scene holding the battle node.
    static engine::Scene* createScene();
    static ZoneNode* create();
    bool init() override;
    const char* getKind() const override { return "ZoneNode"; }

protected:
    ZoneNode() = default;
};
