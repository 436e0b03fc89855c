#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box around the node's origin plus Center.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Node& node, const glm::vec3& size = glm::vec3(1.0f), PhysicsWorld* world = nullptr);
    ~BoxCollider() override;

    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;

private:
    glm::vec3 size;
};

}  // namespace engine
