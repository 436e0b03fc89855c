#pragma once

// The Bullet side of the physics module. Only engine/physics sources include this header; the
// public headers stay free of Bullet.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Tags in btCollisionObject::userIndex telling what its user pointer is.
enum : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderState {
    PhysicsWorld* world = nullptr;
    btCollisionObject object;                     // the static form, alone in the broadphase
    std::unique_ptr<btCollisionShape> shape;      // shape of the static form
    std::unique_ptr<btCollisionShape> bodyShape;  // child shape while a body moves this collider
    Rigidbody* body = nullptr;
    bool registered = false;
    bool inWorld = false;
    bool inCompound = false;
    unsigned long syncedVersion = 0;  // 0: place it again at the next sync
    int syncedLayer = -1;
};

struct RigidbodyState {
    PhysicsWorld* world = nullptr;
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;
    bool inWorld = false;
    bool shapeDirty = true;
    bool writtenAsleep = false;
    unsigned long syncedVersion = 0;
    btTransform previous = btTransform::getIdentity();
};

// Static colliders never touch each other; only pairs with a simulated body need contacts.
struct BodyPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsScene {
    explicit PhysicsScene(PhysicsWorld& owner);
    ~PhysicsScene();

    // Bullet's default pools take 4096 contact manifolds and pair algorithms up front (4.4 MB);
    // a race peaks near 60 manifolds. Past its pools Bullet allocates from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    BodyPairFilter pairFilter;
    btCollisionObject queryObject;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    float fixedStep = 1.0f / 60.0f;
    int maxSteps = 8;
    float accumulator = 0;
    std::vector<unsigned long> riderVersions;  // scratch for WriteBack
    // Sync has nothing to do while no node changed (Node::SceneVersion) and no collider or
    // body changed its own settings.
    unsigned long seenSceneVersion = 0;
    bool dirty = true;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    // The body that should move `c`: the nearest one on its node or an ancestor.
    Rigidbody* FindBody(const Collider& c) const;
    void AttachToBody(Collider& c, Rigidbody& b);
    void DetachFromBody(Collider& c);
    void Reshape(Collider& c);

    void Sync();
    void SyncBody(Rigidbody& b);
    void SyncCollider(Collider& c);
    void RebuildBody(Rigidbody& b);
    void Step(float seconds);
    void SweepCompounds();
    void WriteBack(float alpha, bool stepped);

    void Forget(Collider& c);
    void Forget(Rigidbody& b);
};

// The collider behind a wrapper handed to a contact callback (the wrapper may be a triangle of
// a mesh or a child of a body's compound).
Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);

}  // namespace engine
