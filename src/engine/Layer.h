#pragma once
// A full-screen container whose origin sits at its position.
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getKind() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace engine
