/*
 * Registers the factories that turn prefab JSON into colliders and rigid bodies. Each one reads
 * what the constructor needs, attaches the component to the node and applies the remaining
 * settings through setters. A negative size, radius or mass, or a missing mesh, throws before the
 * component is attached. Equal mesh descriptions resolve to one mesh object while it is in use,
 * which in turn lets their colliders share one search tree.
 */
#include "engine/physics/PhysicsPrefabComponents.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/geometry/MeshDescription.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/PrefabComponents.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr auto& Number = JsonValues::Number;
constexpr auto& Flag = JsonValues::Flag;
constexpr auto& Vector3 = JsonValues::Vector3;

// Runs after Attach, when the collider may already be in a world and riding in a body; setting the
// trigger flag takes it out of that body again.
void Common(Collider& c, const json& j) {
    c.SetCenter(Vector3(j, "center", glm::vec3(0.0f)));
    c.SetIsTrigger(Flag(j, "isTrigger", false));
    c.SetEnabled(Flag(j, "enabled", true));
}

// Every instance of a road piece describes the same mesh: build its triangles (and so its
// search tree) once while any collider still uses them.
std::shared_ptr<const CollisionMesh> SharedMesh(const json& description) {
    static std::unordered_map<std::string, std::weak_ptr<const CollisionMesh>> meshes;
    // The key is the description's text. This json type keeps object keys sorted, so their order
    // in the prefab does not matter, but 1 and 1.0 give different keys.
    std::string key = description.dump();
    if (auto it = meshes.find(key); it != meshes.end())
        if (auto mesh = it->second.lock()) return mesh;
    if (meshes.size() > 64) std::erase_if(meshes, [](const auto& e) { return e.second.expired(); });
    auto mesh =
        std::make_shared<const CollisionMesh>(MeshDescription::FromJson(description).BuildCollision());
    meshes[std::move(key)] = mesh;
    return mesh;
}

}  // namespace

void RegisterPhysicsPrefabComponents() {
    PrefabComponents::Register("BoxCollider", [](Node& node, const json& j) {
        const glm::vec3 size = Vector3(j, "size", glm::vec3(1.0f));
        // The collider would take the absolute value and hide the mistake, so a negative size is
        // refused here.
        if (size.x < 0 || size.y < 0 || size.z < 0) throw std::runtime_error("'size' must not be negative");
        Common(node.Attach<BoxCollider>(node, size), j);
    });
    PrefabComponents::Register("SphereCollider", [](Node& node, const json& j) {
        const float radius = Number(j, "radius", 0.5f);
        if (radius < 0) throw std::runtime_error("'radius' must not be negative");
        Common(node.Attach<SphereCollider>(node, radius), j);
    });
    PrefabComponents::Register("MeshCollider", [](Node& node, const json& j) {
        auto it = j.find("mesh");
        if (it == j.end()) throw std::runtime_error("'mesh' is missing");
        auto& c = node.Attach<MeshCollider>(node, SharedMesh(*it));
        c.SetConvex(Flag(j, "convex", false));
        Common(c, j);
    });
    PrefabComponents::Register("Rigidbody", [](Node& node, const json& j) {
        const float mass = Number(j, "mass", 1.0f);
        // Negated so that NaN is refused too, since comparing it with >= gives false; zero passes.
        if (!(mass >= 0)) throw std::runtime_error("'mass' must not be negative");
        auto& b = node.Attach<Rigidbody>(node, mass);
        b.SetUseGravity(Flag(j, "useGravity", true));
        b.SetIsKinematic(Flag(j, "isKinematic", false));
        b.SetInterpolate(Flag(j, "interpolate", false));
        b.SetContinuousCollision(Flag(j, "continuous", false));
        b.SetDrag(Number(j, "drag", 0.0f), Number(j, "angularDrag", 0.05f));
    });
}

}  // namespace engine
