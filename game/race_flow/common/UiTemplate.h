#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/NodeTemplate.h"

namespace game {

// A widget tree to copy at run time (ranking rows, flying coins, stains): the prefab entry
// {"type": "UiTemplate", "node": {...}} keeps the node document, and every Instantiate builds a
// fresh copy of it, with its own components, under the given parent.
class UiTemplate final : public engine::Node::Attachment {
public:
    UiTemplate(engine::Node& owner, const nlohmann::json& node, std::string prefabPath);

    engine::Node& GetNode() const { return owner; }
    engine::Node& Instantiate(engine::Node& parent) const;

    static void Register();

private:
    engine::Node& owner;
    engine::NodeTemplate node;
};

}  // namespace game
