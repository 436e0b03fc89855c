#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonAsset;
class Node;
class PrefabLogic;

// Builds node trees from prefab documents (format in PrefabComponents.h). The root may also
// carry "logic": the name of a registered logic class, and "fields": the values it binds.
class PrefabInstantiator {
public:
    // Builds the tree under `parent` and runs every listed component factory. A broken
    // document throws a PrefabError naming the prefab, the node and the reason, and leaves
    // nothing behind under `parent`.
    static Node& Instantiate(const JsonAsset& prefab, Node& parent);
    static Node& Instantiate(const nlohmann::json& document, const std::string& prefabPath, Node& parent);

    // The logic class the prefab names, with its fields bound to the instantiated `root`; null
    // when the prefab names none. An unknown name or a bad field throws a PrefabError.
    static std::unique_ptr<PrefabLogic> CreateLogic(const JsonAsset& prefab, Node& root);
    static std::unique_ptr<PrefabLogic> CreateLogic(const nlohmann::json& document,
                                                    const std::string& prefabPath, Node& root);
    // Binds the prefab's fields into a logic object made elsewhere (a default logic).
    static void BindFields(PrefabLogic& logic, const nlohmann::json& document, const std::string& prefabPath,
                           Node& root);
};

}  // namespace engine
