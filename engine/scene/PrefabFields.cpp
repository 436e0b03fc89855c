#include "engine/scene/PrefabFields.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"

namespace engine {
namespace {

template <int N, class V>
bool ReadVector(const nlohmann::json& j, V& out, int minimum = N) {
    if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > N) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    for (int i = 0; i < static_cast<int>(j.size()); ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
    return true;
}

// A list read element by element; false when it is no list or `read` refuses an element.
template <class T, class Read>
bool ReadList(const nlohmann::json& j, std::vector<T>& out, Read read) {
    if (!j.is_array()) return false;
    std::vector<T> items;
    for (const auto& e : j) {
        T v{};
        if (!read(e, v)) return false;
        items.push_back(std::move(v));
    }
    out = std::move(items);
    return true;
}

}  // namespace

PrefabFields::PrefabFields(const nlohmann::json* fields, Node& root, std::string prefabPath)
    : fields(fields && fields->is_object() ? fields : nullptr),
      root(root),
      prefabPath(std::move(prefabPath)) {}

const nlohmann::json* PrefabFields::Raw(const std::string& name) const {
    if (!fields) return nullptr;
    auto it = fields->find(name);
    return it == fields->end() ? nullptr : &*it;
}

bool PrefabFields::Has(const std::string& name) const { return Raw(name) != nullptr; }

void PrefabFields::Fail(const std::string& field, const std::string& reason) const {
    throw PrefabError("prefab " + prefabPath + ": field " + field + ": " + reason);
}

void PrefabFields::Bind(const std::string& name, bool& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    if (!j->is_boolean()) Fail(name, "expected true or false");
    value = j->get<bool>();
}

void PrefabFields::Bind(const std::string& name, int& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    if (!j->is_number_integer()) Fail(name, "expected a whole number");
    const auto v = j->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(name, "number out of range");
    value = static_cast<int>(v);
}

void PrefabFields::Bind(const std::string& name, float& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, "expected a number");
    value = j->get<float>();
}

void PrefabFields::Bind(const std::string& name, std::string& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    if (!j->is_string()) Fail(name, "expected a text");
    value = j->get<std::string>();
}

void PrefabFields::Bind(const std::string& name, glm::vec2& value) const {
    const auto* j = Raw(name);
    if (j && !ReadVector<2>(*j, value)) Fail(name, "expected 2 numbers");
}

void PrefabFields::Bind(const std::string& name, glm::vec3& value) const {
    const auto* j = Raw(name);
    if (j && !ReadVector<3>(*j, value)) Fail(name, "expected 3 numbers");
}

void PrefabFields::Bind(const std::string& name, glm::vec4& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    glm::vec4 v(1.0f);
    if (!ReadVector<4>(*j, v, 3)) Fail(name, "expected 3 or 4 numbers");
    value = v;
}

Node& PrefabFields::RequireNode(const std::string& path) const {
    Node* node = path.empty() ? &root : root.Find(path);
    if (!node) throw PrefabError("prefab " + prefabPath + ": missing node \"" + path + "\"");
    return *node;
}

void PrefabFields::Bind(const std::string& name, Node*& value) const {
    const auto* j = Raw(name);
    if (!j) return;
    if (j->is_null()) {
        value = nullptr;
        return;
    }
    if (!j->is_string()) Fail(name, "expected a node path");
    const auto path = j->get<std::string>();
    Node* node = path.empty() ? &root : root.Find(path);
    if (!node) Fail(name, "missing node \"" + path + "\"");
    value = node;
}

void PrefabFields::Bind(const std::string& name, std::vector<int>& value) const {
    const auto* j = Raw(name);
    if (j && !ReadList(*j, value, [](const nlohmann::json& e, int& v) {
            if (!e.is_number_integer()) return false;
            v = e.get<int>();
            return true;
        }))
        Fail(name, "expected a list of whole numbers");
}

void PrefabFields::Bind(const std::string& name, std::vector<float>& value) const {
    const auto* j = Raw(name);
    if (j && !ReadList(*j, value, [](const nlohmann::json& e, float& v) {
            if (!e.is_number()) return false;
            v = e.get<float>();
            return true;
        }))
        Fail(name, "expected a list of numbers");
}

void PrefabFields::Bind(const std::string& name, std::vector<std::string>& value) const {
    const auto* j = Raw(name);
    if (j && !ReadList(*j, value, [](const nlohmann::json& e, std::string& v) {
            if (!e.is_string()) return false;
            v = e.get<std::string>();
            return true;
        }))
        Fail(name, "expected a list of texts");
}

void PrefabFields::Bind(const std::string& name, std::vector<Node*>& value) const {
    const auto* j = Raw(name);
    if (j && !ReadList(*j, value, [&](const nlohmann::json& e, Node*& v) {
            if (!e.is_string()) return false;
            const auto path = e.get<std::string>();
            v = path.empty() ? &root : root.Find(path);
            if (!v) Fail(name, "missing node \"" + path + "\"");
            return true;
        }))
        Fail(name, "expected a list of node paths");
}

}  // namespace engine
