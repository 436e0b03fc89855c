#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/physics/PhysicsScene.h"

namespace engine {

BoxCollider::BoxCollider(Node& node, const glm::vec3& size, PhysicsWorld* world)
    : Collider(node, world), size(glm::abs(size)) {
    Register();
}

BoxCollider::~BoxCollider() { Unregister(); }

void BoxCollider::SetSize(const glm::vec3& value) {
    size = glm::abs(value);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() {
    const glm::vec3 half = size * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
    return box;
}

}  // namespace engine
