#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

// The component T on the node at `path` below `root` ("" is the root itself), or a
// GameLogicException "<owner>: no <path>" (or "no component on <root>") naming what the prefab lacks.
template <class T>
T& RequireComponent(engine::Node& root, const std::string& path, const std::string& owner) {
    engine::Node* node = path.empty() ? &root : root.Find(path);
    T* component = node ? node->Get<T>() : nullptr;
    if (!component)
        throw GameLogicException(owner + ": no " + (path.empty() ? "component on " + root.Name() : path));
    return *component;
}

}  // namespace game
