/*
 * Parses prefab text and builds the node tree depth first. Instantiate picks the root object and
 * Build makes one node, runs its component factories, then recurses into its children. Nodes are
 * held by unique_ptr throughout, so an exception at any depth frees the part already built.
 */
#include "engine/ui/UiPrefabReader.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/PrefabComponents.h"

namespace engine {
namespace {

glm::vec3 Vec3(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) throw std::runtime_error("expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::unique_ptr<Node> Build(const nlohmann::json& j, const std::string& path, const std::string& parentPath) {
    if (!j.is_object()) throw std::runtime_error("prefab " + path + ": a node is not an object");
    auto node = std::make_unique<Node>(j.value("name", std::string("Node")));
    // Slash-joined location for error messages: child "Title" under root "Menu" gives
    // "Menu/Title".
    const std::string where = parentPath.empty() ? node->Name() : parentPath + "/" + node->Name();
    try {
        if (j.contains("position")) node->SetLocalPosition(Vec3(j["position"]));
        if (j.contains("rotation")) node->SetLocalEulerAngles(Vec3(j["rotation"]));
        if (j.contains("scale")) node->SetLocalScale(Vec3(j["scale"]));
        // Transform, active state and layer are set before the components, so a factory sees them
        // in place. The node's children do not exist yet at that point.
        node->SetActive(j.value("active", true));
        node->SetLayer(j.value("layer", 0));
        if (j.contains("components")) {
            for (const auto& c : j["components"]) {
                const std::string type = c.value("type", std::string());
                const PrefabComponentFactory* factory = PrefabComponents::Find(type);
                if (!factory) throw std::runtime_error("unknown component type \"" + type + "\"");
                try {
                    (*factory)(*node, c);
                } catch (const std::exception& e) {
                    // Adds the component type here; the outer handler then adds the prefab and
                    // node.
                    throw std::runtime_error(type + ": " + e.what());
                }
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("prefab " + path + ": node \"" + where + "\": " + e.what());
    }
    // Kept outside the try block, so a child's error, which already names its own node, is not
    // wrapped again by each ancestor.
    if (j.contains("children"))
        for (const auto& child : j["children"]) node->AddChild(Build(child, path, where));
    return node;
}

}  // namespace

std::unique_ptr<Node> UiPrefabReader::Instantiate(const std::string& text, const std::string& prefabPath) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error("prefab " + prefabPath + ": not valid JSON: " + e.what());
    }
    // A document that is not an object falls through to Build, which rejects it.
    if (j.is_object() && j.contains("root")) return Build(j["root"], prefabPath, "");
    return Build(j, prefabPath, "");
}

}  // namespace engine
