/*
 * Binds values from a prefab's JSON "fields" object into the variables of a logic object. The Bind
 * overloads go through ReadField, which looks the key up with Raw, runs a reader for the target
 * type and turns a JsonError into a PrefabError. Node values are path strings resolved below the
 * root by NodeAt. The object holds a pointer into the JSON document and a reference to the root
 * node, so both must outlive it.
 */
#include "engine/scene/PrefabFields.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"

namespace engine {
namespace {

// A list read element by element, each at its own index of the path.
template <class T, class Read>
std::vector<T> ReadList(const nlohmann::json& j, const JsonPath& at, Read read) {
    // Checked before the size is used, so a single value in place of a list is an error and not a
    // list of one.
    JsonValues::RequireArray(j, at);
    std::vector<T> items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) items.push_back(read(j[i], at.Index(i)));
    return items;
}

}  // namespace

// A null pointer or a JSON value that is not an object counts as no fields at all, so Has is false
// for every name and each Bind keeps its default.
PrefabFields::PrefabFields(const nlohmann::json* fields, Node& root, std::string prefabPath)
    : fields(fields && fields->is_object() ? fields : nullptr),
      root(root),
      prefabPath(std::move(prefabPath)) {}

// The result points into the prefab document and is valid only as long as that document is. A key
// holding JSON null still counts as present.
const nlohmann::json* PrefabFields::Raw(const std::string& name) const {
    if (!fields) return nullptr;
    auto it = fields->find(name);
    return it == fields->end() ? nullptr : &*it;
}

bool PrefabFields::Has(const std::string& name) const { return Raw(name) != nullptr; }

// Lets a logic class reject a value by its own checks, under the same "fields" key path that
// ReadField gives its errors.
void PrefabFields::Fail(const std::string& field, const std::string& reason) const {
    throw PrefabError(JsonPath(prefabPath, "fields").Key(field).Describe(reason));
}

template <class T, class Reader>
void PrefabFields::ReadField(const std::string& name, T& value, Reader read) const {
    const auto* j = Raw(name);
    if (!j) return;
    try {
        // The assignment happens only after the read has returned, so a bad value, or one bad
        // element of a list, leaves the variable as it was.
        value = read(*j, JsonPath(prefabPath, "fields").Key(name));
    } catch (const JsonError& e) {
        throw PrefabError(e.what());
    }
}

void PrefabFields::Bind(const std::string& name, bool& value) const {
    ReadField(name, value, &JsonValues::ReadBool);
}

void PrefabFields::Bind(const std::string& name, int& value) const {
    // ReadInt is also called with range limits elsewhere, so a lambda picks the two-argument call
    // that ReadField's reader needs.
    ReadField(name, value,
              [](const nlohmann::json& j, const JsonPath& at) { return JsonValues::ReadInt(j, at); });
}

void PrefabFields::Bind(const std::string& name, float& value) const {
    ReadField(name, value, &JsonValues::ReadFloat);
}

void PrefabFields::Bind(const std::string& name, std::string& value) const {
    ReadField(name, value, &JsonValues::ReadString);
}

void PrefabFields::Bind(const std::string& name, glm::vec2& value) const {
    ReadField(name, value, &JsonValues::ReadVector2);
}

void PrefabFields::Bind(const std::string& name, glm::vec3& value) const {
    ReadField(name, value, &JsonValues::ReadVector3);
}

// Colours: three or four numbers, alpha 1 when left out.
void PrefabFields::Bind(const std::string& name, glm::vec4& value) const {
    ReadField(name, value, [](const nlohmann::json& j, const JsonPath& at) {
        // ReadFloats accepts three or four numbers; with three, the last component stays at this
        // 1. So [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1).
        glm::vec4 v(1.0f);
        JsonValues::ReadFloats(j, at, &v[0], 3, 4);
        return v;
    });
}

Node& PrefabFields::RequireNode(const std::string& path) const {
    Node* node = path.empty() ? &root : root.Find(path);
    if (!node) throw PrefabError("prefab " + prefabPath + ": missing node \"" + path + "\"");
    return *node;
}

// Like RequireNode, but for a path that comes from the JSON: the failure goes through the JSON
// path, so the message can point at the key or list index.
Node* PrefabFields::NodeAt(const nlohmann::json& j, const JsonPath& at) const {
    const std::string path = JsonValues::ReadString(j, at);
    Node* node = path.empty() ? &root : root.Find(path);
    if (!node) at.Fail("missing node \"" + path + "\"");
    return node;
}

void PrefabFields::Bind(const std::string& name, Node*& value) const {
    ReadField(name, value, [this](const nlohmann::json& j, const JsonPath& at) -> Node* {
        // An explicit null clears the pointer, while an absent key leaves the default in place.
        return j.is_null() ? nullptr : NodeAt(j, at);
    });
}

void PrefabFields::Bind(const std::string& name, std::vector<int>& value) const {
    ReadField(name, value, [](const nlohmann::json& j, const JsonPath& at) {
        return ReadList<int>(
            j, at, [](const nlohmann::json& e, const JsonPath& p) { return JsonValues::ReadInt(e, p); });
    });
}

void PrefabFields::Bind(const std::string& name, std::vector<float>& value) const {
    ReadField(name, value, [](const nlohmann::json& j, const JsonPath& at) {
        return ReadList<float>(j, at, &JsonValues::ReadFloat);
    });
}

void PrefabFields::Bind(const std::string& name, std::vector<std::string>& value) const {
    ReadField(name, value, [](const nlohmann::json& j, const JsonPath& at) {
        return ReadList<std::string>(j, at, &JsonValues::ReadString);
    });
}

void PrefabFields::Bind(const std::string& name, std::vector<Node*>& value) const {
    ReadField(name, value, [this](const nlohmann::json& j, const JsonPath& at) {
        // List elements have no null case as the single-node overload does: each one is read as a
        // path string.
        return ReadList<Node*>(j, at,
                               [this](const nlohmann::json& e, const JsonPath& p) { return NodeAt(e, p); });
    });
}

}  // namespace engine
