#include "game/race_flow/common/UiTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/scene/PrefabComponents.h"
#include "engine/scene/PrefabInstantiator.h"

namespace game {

UiTemplate::UiTemplate(engine::Node& owner, const nlohmann::json& node, std::string prefabPath)
    : owner(owner), document(std::make_unique<nlohmann::json>(node)), prefabPath(std::move(prefabPath)) {}

UiTemplate::~UiTemplate() = default;

engine::Node& UiTemplate::Instantiate(engine::Node& parent) const {
    engine::Node& copy = engine::PrefabInstantiator::Instantiate(*document, prefabPath, parent);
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
