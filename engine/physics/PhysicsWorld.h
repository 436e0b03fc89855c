#pragma once

#include <memory>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Module.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct PhysicsScene;

// The physics scene: colliders, rigid bodies and the queries the game asks. As an engine
// module (FramePhase::Physics) it steps the simulation in fixed steps of scaled time and
// writes body poses back to their nodes. Every query first picks up the nodes that moved,
// changed layer or were switched on or off since the last one, so callers never sync.
class PhysicsWorld final : public Module {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's physics module, or null.
    static PhysicsWorld* Current();

    void Update(const Time& time) override;
    // Advances the simulation by `seconds` of (already scaled) time in fixed steps.
    void Simulate(float seconds);

    float FixedTimeStep() const;
    void SetFixedTimeStep(float seconds);
    // Most fixed steps one frame may take; a longer frame drops the rest, so a stall cannot
    // snowball.
    int MaxStepsPerFrame() const;
    void SetMaxStepsPerFrame(int steps);
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& value);

    // The nearest collider along the ray within maxDistance on a layer of `layerMask`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching the sphere or the oriented box, each once, written into `results` up to
    // its size; answers how many were written.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::span<Collider*> results,
                      QueryTriggers triggers = QueryTriggers::Collide);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   uint32_t layerMask, std::span<Collider*> results,
                   QueryTriggers triggers = QueryTriggers::Collide);

    // Pushes changed node transforms into the scene; queries and steps call it themselves.
    void SyncTransforms();

    int ColliderCount() const;
    int RigidbodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsScene> scene;
};

}  // namespace engine
