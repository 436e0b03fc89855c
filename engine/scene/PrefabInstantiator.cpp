/*
 * Turns a prefab document into live nodes in two passes, and creates its logic object in a
 * separate call. Build first makes the whole tree of names, transforms and flags, detached from
 * the scene. Instantiate then hangs it under the parent, and AddComponents walks nodes and JSON
 * side by side to run the component factories. CreateLogic expects the root that Instantiate
 * returned, because node fields are looked up below it. Errors are rethrown as PrefabError with
 * the prefab path added.
 */
#include "engine/scene/PrefabInstantiator.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"

#include "engine/resources/JsonAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabFields.h"
#include "engine/scene/PrefabLogic.h"

namespace engine {
namespace {

// Guards against documents that nest without end.
constexpr int kMaximumDepth = 64;

// Carries the prefab path through both recursive passes for error messages. It holds only a
// reference, so the string must outlive the builder.
struct Builder {
    const std::string& prefabPath;

    [[noreturn]] void Fail(const std::string& nodePath, const std::string& reason) const {
        throw PrefabError("prefab " + prefabPath + ": node " + (nodePath.empty() ? "(root)" : nodePath) +
                          ": " + reason);
    }

    // Transforms, flags and children; components come later, once the whole tree stands.
    std::unique_ptr<Node> Build(const nlohmann::json& j, const std::string& defaultName,
                                const std::string& parentPath, int depth) const {
        // The node's own name is not known yet, so this error and a bad name are reported under
        // the parent's path.
        if (!j.is_object()) Fail(parentPath, "a node is a JSON object");
        std::string name = defaultName;
        try {
            name = JsonValues::Text(j, "name", defaultName);
        } catch (const JsonError& e) {
            Fail(parentPath, e.what());
        }
        // Used for messages only: a child "Wheel" of "Car/Body" becomes "Car/Body/Wheel".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // The root has depth 0, so nodes at depth 64 still pass and one at depth 65 fails before
        // its own children are visited.
        if (depth > kMaximumDepth) Fail(path, "nested too deep");
        auto node = std::make_unique<Node>(name);
        try {
            ReadTransform(j, *node);
        } catch (const JsonError& e) {
            Fail(path, e.what());
        }
        // ReadTransform has already made sure this is an array. Children must be added in document
        // order with none skipped, because AddComponents matches them to the JSON by index. Their
        // default name is empty; only the root falls back on the file name.
        if (auto it = j.find("children"); it != j.end())
            for (const auto& child : *it) node->AddChild(Build(child, "", path, depth + 1));
        return node;
    }

    static void ReadTransform(const nlohmann::json& j, Node& node) {
        // Starts with an empty path, so errors name just the key; Build adds the prefab and the
        // node.
        const JsonPath at;
        if (auto it = j.find("position"); it != j.end())
            node.SetLocalPosition(JsonValues::ReadVector3(*it, at.Key("position")));
        if (auto it = j.find("rotation"); it != j.end())
            node.SetLocalEulerAngles(JsonValues::ReadVector3(*it, at.Key("rotation")));
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (auto it = j.find("scale"); it != j.end())
            node.SetLocalScale(it->is_number() ? glm::vec3(JsonValues::ReadFloat(*it, at.Key("scale")))
                                               : JsonValues::ReadVector3(*it, at.Key("scale")));
        if (auto it = j.find("active"); it != j.end())
            node.SetActive(JsonValues::ReadBool(*it, at.Key("active")));
        if (auto it = j.find("layer"); it != j.end())
            node.SetLayer(JsonValues::ReadInt(*it, at.Key("layer"), 0, 31));
        // Only the shape of both lists is checked here. That lets the later loops iterate them
        // directly, and a malformed list stops the build before any factory has run.
        if (auto it = j.find("components"); it != j.end())
            JsonValues::RequireArray(*it, at.Key("components"));
        if (auto it = j.find("children"); it != j.end()) JsonValues::RequireArray(*it, at.Key("children"));
    }

    // Runs the node's own factories before descending, so a parent's components exist when those
    // of its children are made.
    void AddComponents(Node& node, const nlohmann::json& j, const std::string& path) const {
        if (auto it = j.find("components"); it != j.end()) {
            for (const auto& component : *it) {
                if (!component.is_object()) Fail(path, "a component is a JSON object");
                auto type = component.find("type");
                if (type == component.end() || !type->is_string()) Fail(path, "component without a type");
                const auto typeName = type->get<std::string>();
                const PrefabComponentFactory* factory = PrefabComponents::Find(typeName);
                if (!factory) Fail(path, "unknown component type \"" + typeName + "\"");
                try {
                    (*factory)(node, component);
                } catch (const PrefabError&) {
                    // Already a complete prefab message; passing it to Fail would put a second
                    // prefix in front.
                    throw;
                } catch (const std::exception& e) {
                    Fail(path, "component " + typeName + ": " + e.what());
                }
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            for (size_t i = 0; i < it->size(); ++i) {
                // Pairs the i-th child with the i-th JSON entry, so a factory must not remove or
                // reorder the children that Build made.
                Node& child = *node.Child(static_cast<int>(i));
                AddComponents(child, (*it)[i], path + "/" + child.Name());
            }
        }
    }
};

// Cuts at the first dot, not the last: "ui/Menu.prefab.json" gives "Menu".
std::string FileStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

Node& PrefabInstantiator::Instantiate(const JsonAsset& prefab, Node& parent) {
    return Instantiate(prefab.Json(), prefab.path, parent);
}

Node& PrefabInstantiator::Instantiate(const nlohmann::json& document, const std::string& prefabPath,
                                      Node& parent) {
    Builder builder{prefabPath};
    // A failure in this pass needs no cleanup: the tree is not attached yet and its unique_ptr
    // frees it.
    std::unique_ptr<Node> tree = builder.Build(document, FileStem(prefabPath), "", 0);
    // Attached before the components are added, so factories see the node under its real parent.
    Node& root = parent.AddChild(std::move(tree));
    try {
        builder.AddComponents(root, document, root.Name());
    } catch (...) {
        parent.DetachChild(&root);  // drops the half-built tree
        throw;
    }
    return root;
}

std::unique_ptr<PrefabLogic> PrefabInstantiator::CreateLogic(const JsonAsset& prefab, Node& root) {
    return CreateLogic(prefab.Json(), prefab.path, root);
}

// A throw from here leaves the instantiated tree in place; removing it is up to the caller.
std::unique_ptr<PrefabLogic> PrefabInstantiator::CreateLogic(const nlohmann::json& document,
                                                             const std::string& prefabPath, Node& root) {
    auto it = document.find("logic");
    // A missing "logic" and an explicit null both mean the prefab has none.
    if (it == document.end() || it->is_null()) return nullptr;
    if (!it->is_string())
        throw PrefabError(JsonPath(prefabPath).Key("logic").Describe("expected a class name"));
    const auto name = it->get<std::string>();
    std::unique_ptr<PrefabLogic> logic = PrefabLogicRegistry::Create(name);
    if (!logic) throw PrefabError("prefab " + prefabPath + ": unknown logic class \"" + name + "\"");
    BindFields(*logic, document, prefabPath, root);
    return logic;
}

void PrefabInstantiator::BindFields(PrefabLogic& logic, const nlohmann::json& document,
                                    const std::string& prefabPath, Node& root) {
    const nlohmann::json* fields = nullptr;
    if (auto f = document.find("fields"); f != document.end()) {
        // Unlike "logic", an explicit null is refused here.
        if (!f->is_object())
            throw PrefabError(JsonPath(prefabPath)
                                  .Key("fields")
                                  .Describe("expected an object, got " + JsonValues::Shown(*f)));
        fields = &*f;
    }
    // The logic is called even when the prefab has no fields, so it can still look up required
    // nodes. The binder is a local and must not be kept after the call.
    PrefabFields binder(fields, root, prefabPath);
    logic.BindFields(binder);
}

}  // namespace engine
