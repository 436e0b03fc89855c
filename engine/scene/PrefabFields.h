#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonPath;
class Node;

// The "fields" object of a prefab, handed to its logic class to bind its fields from. A field the
// prefab leaves out keeps the value the class gave it. Node fields are paths below the prefab's
// root node ("" is the root itself). Values read through JsonValues; one of the wrong kind, or a
// path to no node, throws a PrefabError naming the prefab and the key ("P.json: key
// 'fields.speeds[2]': expected a number, got string").
class PrefabFields {
public:
    PrefabFields(const nlohmann::json* fields, Node& root, std::string prefabPath);

    bool Has(const std::string& name) const;
    const nlohmann::json* Raw(const std::string& name) const;  // null when absent
    Node& Root() const { return root; }
    const std::string& PrefabPath() const { return prefabPath; }

    void Bind(const std::string& name, bool& value) const;
    void Bind(const std::string& name, int& value) const;
    void Bind(const std::string& name, float& value) const;
    void Bind(const std::string& name, std::string& value) const;
    void Bind(const std::string& name, glm::vec2& value) const;
    void Bind(const std::string& name, glm::vec3& value) const;
    void Bind(const std::string& name, glm::vec4& value) const;  // colours: 3 or 4 numbers
    void Bind(const std::string& name, Node*& value) const;
    void Bind(const std::string& name, std::vector<int>& value) const;
    void Bind(const std::string& name, std::vector<float>& value) const;
    void Bind(const std::string& name, std::vector<std::string>& value) const;
    void Bind(const std::string& name, std::vector<Node*>& value) const;

    // The node at a path below the root, or a PrefabError naming the prefab and the path.
    Node& RequireNode(const std::string& path) const;
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const;

private:
    template <class T, class Reader>
    void ReadField(const std::string& name, T& value, Reader read) const;
    Node* NodeAt(const nlohmann::json& j, const JsonPath& at) const;

    const nlohmann::json* fields;
    Node& root;
    std::string prefabPath;
};

}  // namespace engine
