#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;
struct RigidbodyState;

// Makes its node a simulated body. It moves the colliders on its node and below (those not
// under another body) as one shape; the world writes the body's pose back to the node after
// each step. Moving the node by hand teleports the body. Remove it with Node::Detach.
// Angular velocities are in degrees per second; torques in newton metres.
class Rigidbody final : public Node::Attachment {
public:
    // `world` null joins the running engine's physics world, if there is one.
    explicit Rigidbody(Node& node, float mass = 1.0f, PhysicsWorld* world = nullptr);
    ~Rigidbody() override;
    Rigidbody(const Rigidbody&) = delete;
    Rigidbody& operator=(const Rigidbody&) = delete;

    Node& GetNode() const { return node; }
    PhysicsWorld* World() const;

    float Mass() const { return mass; }
    void SetMass(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // A kinematic body follows its node and pushes others, but forces do not move it.
    bool IsKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    // Smooths the written-back pose between fixed steps.
    bool Interpolate() const { return interpolate; }
    void SetInterpolate(bool value) { interpolate = value; }
    // Sweeps fast, small bodies so they do not pass through thin surfaces between steps.
    bool ContinuousCollision() const { return continuous; }
    void SetContinuousCollision(bool value);
    float Drag() const { return drag; }
    float AngularDrag() const { return angularDrag; }
    void SetDrag(float linear, float angular);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend struct PhysicsScene;

    void MarkShapeDirty();

    Node& node;
    float mass;
    bool useGravity = true;
    bool kinematic = false;
    bool interpolate = false;
    bool continuous = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    std::unique_ptr<RigidbodyState> state;
};

}  // namespace engine
