// The first node of a name below a node, depth first, drawn or not: for the
// checks that look into one panel or row rather than the whole scene.
#pragma once

#include <string>

#include "engine/Node.h"

inline engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}
