#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/Node.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

// A collision volume attached to a node. It follows the node's world transform, scale, layer and
// active state; the world picks up changes before its next query or step. A collider on a node
// under a Rigidbody moves with that body; otherwise it is static and only moves with its node.
// Destroying the node (or detaching the collider) takes it out of the world.
class Collider : public Node::Attachment {
public:
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    Node& GetNode() const { return node; }
    PhysicsWorld* World() const;
    int Layer() const { return node.Layer(); }

    // A disabled collider is never found and never collides.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // A trigger is found by queries but nothing collides with it.
    bool IsTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    // Offset of the volume from the node's origin, in the node's local space.
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    // The body this collider moves with, or null.
    Rigidbody* AttachedRigidbody() const;
    // True while queries can find it: in a world, enabled and on an active node.
    bool InScene() const;

protected:
    // `world` null joins the running engine's physics world, if there is one.
    Collider(Node& node, PhysicsWorld* world);
    // Subclasses make their Bullet shape at unit scale; called again after ShapeChanged.
    virtual std::unique_ptr<btCollisionShape> MakeShape() = 0;
    // The convex form used when this collider joins a moving body.
    virtual std::unique_ptr<btCollisionShape> MakeBodyShape();
    // Applies the node's lossy scale to a shape made by MakeShape.
    virtual void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) const;
    void ShapeChanged();
    // Subclasses join the world at the end of their constructor (the shape needs them whole)
    // and leave it first thing in their destructor.
    void Register();
    void Unregister();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend struct PhysicsScene;

    Node& node;
    bool enabled = true;
    bool trigger = false;
    glm::vec3 center{0.0f};
    std::unique_ptr<ColliderState> state;
};

}  // namespace engine
