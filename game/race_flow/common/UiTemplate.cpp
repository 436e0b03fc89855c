/*
 * Lets a prefab entry hold a node document and stamps out copies of it at run time, each put on
 * the layer of the node that owns the template.
 */
#include "game/race_flow/common/UiTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/scene/NodeTemplate.h"
#include "engine/scene/PrefabComponents.h"

namespace game {

UiTemplate::UiTemplate(engine::Node& owner, const nlohmann::json& node, std::string prefabPath)
    : owner(owner), node(node, std::move(prefabPath)) {}

engine::Node& UiTemplate::Instantiate(engine::Node& parent) const {
    engine::Node& copy = node.Instantiate(parent);
    // Recursive, so the copy's children land on the owner's layer as well.
    copy.SetLayerRecursively(owner.Layer());
    return copy;
}

void UiTemplate::Register() {
    engine::PrefabComponents::Register("UiTemplate", [](engine::Node& n, const nlohmann::json& j) {
        if (!j.contains("node") || !j["node"].is_object())
            throw std::runtime_error("UiTemplate needs a \"node\" object");
        n.Attach<UiTemplate>(n, j["node"], n.Name());
    });
}

}  // namespace game
