#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

// Prefabs are JSON node trees. Each node may list components:
//   {"name": "Body", "position": [0, 0.5, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "active": true, "layer": 11,
//    "components": [{"type": "BoxCollider", "size": [2, 1, 4]}, {"type": "MeshRenderer", ...}],
//    "children": [ ... ]}
// "rotation" is Euler degrees (Z, then X, then Y); "scale" may be one number. A node without a
// name is unnamed, except the root, which takes the prefab's file name. The root may also name a
// logic class and the values of its fields (PrefabLogic.h):
//   {"name": "Car", "logic": "CarEntity", "fields": {"maxSpeed": 30, "body": "Body"}, ...}
// Engine modules register a factory per component type; instantiating a prefab calls the factory
// of each listed component on the new node, once the whole tree is built, parents before
// children. A type nobody registered is an error. A factory throws std::runtime_error with a
// short reason for bad values; the loader adds the prefab path and node name.
using PrefabComponentFactory = std::function<void(Node& node, const nlohmann::json& component)>;

class PrefabComponents {
public:
    static void Register(const std::string& type, PrefabComponentFactory factory);
    // Null when no module registered that type.
    static const PrefabComponentFactory* Find(const std::string& type);
};

}  // namespace engine
