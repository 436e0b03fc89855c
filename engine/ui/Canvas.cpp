/*
 * Tracks live canvases in one shared list and resolves nesting by walking up the node's parents.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    // Built on first use, so it is ready even for a canvas constructed during static
    // initialisation.
    static std::vector<Canvas*> all;
    return all;
}

}  // namespace

Canvas::Canvas(Node& owner) : UIBehaviour(owner) { Registry().push_back(this); }

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent())
        if (n->Get<Canvas>()) return false;
    return true;
}

int Canvas::EffectiveSortingOrder() const {
    // Without override, a nested canvas ignores its own order and takes the one resolved,
    // recursively, by the nearest canvas above.
    if (overrideSorting || IsRootCanvas()) return sortingOrder;
    const Node* parent = GetNode().Parent();
    const Canvas* above = parent ? Find(*parent) : nullptr;
    return above ? above->EffectiveSortingOrder() : sortingOrder;
}

Canvas* Canvas::Find(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* c = n->Get<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
