#pragma once

#include <memory>

#include "engine/geometry/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

struct MeshColliderShape;

// Triangles, usually a procedural mesh's own (MeshData::ToCollisionMesh), so the surface drawn
// is the surface hit. Colliders handed the same mesh object share one search tree. Triangles hit
// from either side. A mesh that moves with a Rigidbody collides as its convex hull.
class MeshCollider final : public Collider {
public:
    MeshCollider(Node& node, std::shared_ptr<const CollisionMesh> mesh, PhysicsWorld* world = nullptr);
    ~MeshCollider() override;

    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh; }
    void SetMesh(std::shared_ptr<const CollisionMesh> value);
    // A convex collider uses the hull of the vertices even when static.
    bool Convex() const { return convex; }
    void SetConvex(bool value);

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    std::unique_ptr<btCollisionShape> MakeBodyShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh;
    std::shared_ptr<MeshColliderShape> tree;  // shared by colliders of the same mesh
    bool convex = false;
};

}  // namespace engine
