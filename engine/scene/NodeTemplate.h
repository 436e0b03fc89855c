#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

// A widget tree kept as its prefab document, to copy at run time (list rows, grid cells, flying
// icons): the document is read once, and every Instantiate builds a fresh tree with its own
// components under the given parent. Copies of a template share the one document.
class NodeTemplate {
public:
    NodeTemplate() = default;
    // `name` stands for the prefab in errors ("BuyCarForm/entry").
    NodeTemplate(const nlohmann::json& node, std::string name);

    bool Empty() const { return !document; }
    const nlohmann::json& Document() const;
    const std::string& Name() const { return name; }
    // Throws a PrefabError naming the template when the document does not build.
    Node& Instantiate(Node& parent) const;

private:
    std::shared_ptr<const nlohmann::json> document;
    std::string name;
};

}  // namespace engine
