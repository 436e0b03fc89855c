/*
 * Ties a Bullet sphere shape to a node: registration lasts from constructor to destructor, the
 * radius is kept as a magnitude, and a new radius is announced through ShapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsScene.h"

namespace engine {

SphereCollider::SphereCollider(Node& node, float radius, PhysicsWorld* world)
    : Collider(node, world), radius(std::abs(radius)) {
    Register();
}

SphereCollider::~SphereCollider() { Unregister(); }

void SphereCollider::SetRadius(float value) {
    radius = std::abs(value);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() {
    return std::make_unique<btSphereShape>(radius);
}

void SphereCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const {
    // Signs are dropped, so a mirrored node still gets a positive scale: (1, -3, 2) gives s = 3.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    shape.setLocalScaling(btVector3(s, s, s));
}

}  // namespace engine
