#pragma once

#include <memory>
#include <string>

namespace engine {

class Node;

// Builds a node tree from prefab JSON (the format in engine/scene/PrefabComponents.h), calling
// the registered component factories. Accepts the root node object itself or {"root": {...}}.
// Throws std::runtime_error naming the prefab, the node and the reason.
class UiPrefabReader {
public:
    static std::unique_ptr<Node> Instantiate(const std::string& json, const std::string& prefabPath);
};

}  // namespace engine
