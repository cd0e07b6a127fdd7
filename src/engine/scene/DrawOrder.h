#pragma once

#include <span>
#include <vector>

#include "engine/scene/CanvasGroup.h"

namespace rf {

class Node;

// One node in drawing order with what its canvas groups add up to.
struct DrawEntry {
    Node* node = nullptr;
    GroupState group;
    int layer = 0;
    int order = 0;
    float z = 0;
    int treeIndex = 0;
};

// The active nodes of one root that draw or can be hit, sorted into drawing
// order (first drawn first). The list is reused, so a warm rebuild
// allocates nothing.
class DrawOrder {
public:
    enum Select { kDrawables = 1, kRaycastTargets = 2 };
    void Build(Node& root, int select);
    std::span<const DrawEntry> Entries() const { return _entries; }

private:
    void Visit(Node& node, GroupState group, float z, int select);
    std::vector<DrawEntry> _entries;
    int _treeIndex = 0;
};

}  // namespace rf
