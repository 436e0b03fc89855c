#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform node scale uses its largest axis, so the sphere stays round.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(Node& node, float radius = 0.5f, PhysicsWorld* world = nullptr);
    ~SphereCollider() override;

    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    float radius;
};

}  // namespace engine
