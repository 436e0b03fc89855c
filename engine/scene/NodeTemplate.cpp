/*
 * Builds node trees from a prefab document it holds, through PrefabInstantiator.
 */
#include "engine/scene/NodeTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabInstantiator.h"

namespace engine {

// Copies the JSON, so the caller's document may change or go away afterwards.
NodeTemplate::NodeTemplate(const nlohmann::json& node, std::string name)
    : document(std::make_shared<const nlohmann::json>(node)), name(std::move(name)) {}

const nlohmann::json& NodeTemplate::Document() const {
    // Instantiate comes through here too, so an empty template throws before the parent is
    // touched.
    if (!document) throw PrefabError("template " + name + ": empty");
    return *document;
}

Node& NodeTemplate::Instantiate(Node& parent) const {
    return PrefabInstantiator::Instantiate(Document(), name, parent);
}

}  // namespace engine
