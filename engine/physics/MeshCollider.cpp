/*
 * Builds Bullet shapes from a collision mesh: a search tree over the triangles for a static
 * collider, or a convex hull when it is set convex or joins a body. Colliders of one mesh share
 * the tree through a cache of weak pointers, and each wraps it in a scaled shape of its own.
 * Indices are checked before a mesh is put to use, and the code that hands the arrays to Bullet
 * relies on that.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <unordered_map>

#include <glm/common.hpp>

#include "engine/physics/PhysicsScene.h"

namespace engine {

// The search tree over one mesh's triangles, shared by every collider of that mesh.
struct MeshColliderShape {
    // Members are destroyed in reverse order: the shape goes before the arrays it reads, and those
    // before the mesh whose buffers they point into.
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

std::shared_ptr<MeshColliderShape> SharedTree(const std::shared_ptr<const CollisionMesh>& mesh) {
    // Keyed by address. A live tree owns its mesh, so the address cannot be reused while the entry
    // still locks; an expired entry is rebuilt and overwritten.
    static std::unordered_map<const CollisionMesh*, std::weak_ptr<MeshColliderShape>> trees;
    if (auto it = trees.find(mesh.get()); it != trees.end())
        if (auto tree = it->second.lock()) return tree;
    if (trees.size() > 64) std::erase_if(trees, [](const auto& e) { return e.second.expired(); });

    auto tree = std::make_shared<MeshColliderShape>();
    tree->mesh = mesh;
    const auto triangles = static_cast<int>(mesh->TriangleCount());
    tree->arrays = std::make_unique<btTriangleIndexVertexArray>(
        triangles, reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh->vertices.size()),
        const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(glm::vec3)));
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->arrays.get(), true);
    trees[mesh.get()] = tree;
    return tree;
}

void CheckMesh(const std::shared_ptr<const CollisionMesh>& mesh) {
    if (!mesh) return;
    // Bullet reads the arrays unchecked: a bad index must not get that far.
    const size_t count = mesh->vertices.size();
    for (size_t i = 0; i < mesh->TriangleCount() * 3; ++i)
        if (mesh->indices[i] >= count) throw std::invalid_argument("collision mesh index out of range");
}

}  // namespace

MeshCollider::MeshCollider(Node& node, std::shared_ptr<const CollisionMesh> m, PhysicsWorld* world)
    : Collider(node, world), mesh(std::move(m)) {
    CheckMesh(mesh);
    Register();
}

MeshCollider::~MeshCollider() { Unregister(); }

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> value) {
    // Checked before the move, so a throw leaves the old mesh and shape in place.
    CheckMesh(value);
    mesh = std::move(value);
    tree.reset();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape() {
    if (convex) return MakeBodyShape();
    // A mesh without triangles ends here; with at least one, CheckMesh has already proved that the
    // vertices[0] SharedTree reads exists.
    if (!mesh || mesh->TriangleCount() == 0) return std::make_unique<btEmptyShape>();
    if (!tree || tree->mesh != mesh) tree = SharedTree(mesh);
    // The wrapper only points at the shared shape, which the `tree` member keeps alive, and
    // carries this collider's own scale.
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), btVector3(1, 1, 1));
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeBodyShape() {
    if (!mesh || mesh->vertices.empty()) return std::make_unique<btEmptyShape>();
    auto hull = std::make_unique<btConvexHullShape>(
        &mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()), static_cast<int>(sizeof(glm::vec3)));
    hull->optimizeConvexHull();
    return hull;
}

void MeshCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const {
    shape.setLocalScaling(ToBt(glm::abs(scale)));
}

}  // namespace engine
