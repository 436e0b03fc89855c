#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

btTransform ColliderPose(const Collider& c) {
    const Node& n = c.GetNode();
    return btTransform(ToBt(n.Rotation()), ToBt(n.TransformPoint(c.Center())));
}

btTransform NodePose(const Node& n) { return btTransform(ToBt(n.Rotation()), ToBt(n.Position())); }

bool Finite(const btTransform& t) {
    const btVector3& p = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(q.w()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z());
}

// A node scaled to nothing (an interface model growing in) must not give Bullet a zero scale:
// mesh shapes divide by it.
glm::vec3 UsableScale(const glm::vec3& scale) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        const float s = std::abs(scale[i]);
        out[i] = std::isfinite(s) ? std::max(s, 1e-4f) : 1.0f;
    }
    return out;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool BodyPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

Collider* ColliderOf(const btCollisionObjectWrapper* wrapper) {
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    // Inside a body: climb from the triangle or child shape to the child shape we tagged.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    return nullptr;
}

btDefaultCollisionConstructionInfo PhysicsScene::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

PhysicsScene::PhysicsScene(PhysicsWorld& owner) : owner(owner) {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders are updated as their nodes move, not every step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsScene::~PhysicsScene() {
    // Colliders and bodies may outlive the world (their nodes belong to the scene): cut them
    // loose so their destructors do not reach back.
    while (!bodies.empty()) Forget(*bodies.back());
    while (!colliders.empty()) Forget(*colliders.back());
}

void PhysicsScene::Forget(Rigidbody& b) {
    RigidbodyState& s = *b.state;
    for (Collider* c : s.colliders) {
        c->state->body = nullptr;
        c->state->inCompound = false;
        c->state->bodyShape.reset();
    }
    s.colliders.clear();
    while (s.compound.getNumChildShapes() > 0) s.compound.removeChildShapeByIndex(0);
    if (s.inWorld) world.removeRigidBody(s.body.get());
    s.inWorld = false;
    s.world = nullptr;
    EraseOne(bodies, &b);
}

void PhysicsScene::Forget(Collider& c) {
    ColliderState& s = *c.state;
    if (s.inWorld) world.removeCollisionObject(&s.object);
    s.inWorld = false;
    s.registered = false;
    s.world = nullptr;
    EraseOne(colliders, &c);
}

void PhysicsScene::Add(Collider& c) {
    dirty = true;
    ColliderState& s = *c.state;
    s.shape = c.MakeShape();
    s.shape->setUserPointer(&c);
    s.object.setCollisionShape(s.shape.get());
    s.object.setUserPointer(&c);
    s.object.setUserIndex(kColliderObject);
    s.registered = true;
    s.syncedVersion = 0;
    colliders.push_back(&c);
    if (Rigidbody* b = FindBody(c)) AttachToBody(c, *b);
}

void PhysicsScene::Remove(Collider& c) {
    if (c.state->body) DetachFromBody(c);
    Forget(c);
}

Rigidbody* PhysicsScene::FindBody(const Collider& c) const {
    if (c.IsTrigger()) return nullptr;
    // Walk parent pointers against our own list, not the nodes' attachments: while a subtree
    // is destroyed its ancestors' attachment lists may already be gone.
    for (const Node* n = &c.GetNode(); n; n = n->Parent())
        for (Rigidbody* b : bodies)
            if (&b->GetNode() == n) return b;
    return nullptr;
}

void PhysicsScene::AttachToBody(Collider& c, Rigidbody& b) {
    dirty = true;
    ColliderState& s = *c.state;
    if (s.inWorld) world.removeCollisionObject(&s.object);
    s.inWorld = false;
    s.body = &b;
    s.bodyShape = c.MakeBodyShape();
    s.bodyShape->setUserPointer(&c);
    s.inCompound = false;
    s.syncedVersion = 0;
    b.state->colliders.push_back(&c);
    b.state->shapeDirty = true;
}

void PhysicsScene::DetachFromBody(Collider& c) {
    dirty = true;
    ColliderState& s = *c.state;
    Rigidbody* b = s.body;
    if (!b) return;
    if (s.inCompound) b->state->compound.removeChildShape(s.bodyShape.get());
    EraseOne(b->state->colliders, &c);
    b->state->shapeDirty = true;
    s.inCompound = false;
    s.bodyShape.reset();
    s.body = nullptr;
    s.syncedVersion = 0;
}

void PhysicsScene::Reshape(Collider& c) {
    dirty = true;
    ColliderState& s = *c.state;
    if (s.body) DetachFromBody(c);
    if (s.inWorld) world.removeCollisionObject(&s.object);
    s.inWorld = false;
    s.shape = c.MakeShape();
    s.shape->setUserPointer(&c);
    s.object.setCollisionShape(s.shape.get());
    s.syncedVersion = 0;
    if (Rigidbody* b = FindBody(c)) AttachToBody(c, *b);
}

void PhysicsScene::Add(Rigidbody& b) {
    dirty = true;
    bodies.push_back(&b);
    // Take over the colliders below that no nearer body owns.
    for (Collider* c : colliders) {
        if (FindBody(*c) != &b) continue;
        if (c->state->body) DetachFromBody(*c);
        AttachToBody(*c, b);
    }
}

void PhysicsScene::Remove(Rigidbody& b) {
    dirty = true;
    std::vector<Collider*> riders = b.state->colliders;
    for (Collider* c : riders) DetachFromBody(*c);
    if (b.state->inWorld) world.removeRigidBody(b.state->body.get());
    b.state->inWorld = false;
    EraseOne(bodies, &b);
    // Freed colliders fall to the next body up, or stand alone.
    for (Collider* c : riders)
        if (Rigidbody* up = FindBody(*c)) AttachToBody(*c, *up);
}

void PhysicsScene::Sync() {
    const unsigned long sceneVersion = Node::SceneVersion();
    if (!dirty && sceneVersion == seenSceneVersion) return;
    dirty = false;
    seenSceneVersion = sceneVersion;
    for (Rigidbody* b : bodies) SyncBody(*b);
    for (Collider* c : colliders) SyncCollider(*c);
    for (Rigidbody* b : bodies)
        if (b->state->shapeDirty) RebuildBody(*b);
}

void PhysicsScene::SyncBody(Rigidbody& b) {
    RigidbodyState& s = *b.state;
    const Node& n = b.GetNode();
    if (!n.ActiveInHierarchy()) {
        if (s.inWorld) world.removeRigidBody(s.body.get());
        s.inWorld = false;
        return;
    }
    const unsigned long version = n.TransformVersion();
    if (s.inWorld && version == s.syncedVersion) return;
    const btTransform pose = NodePose(n);
    if (!Finite(pose)) {
        if (s.inWorld) world.removeRigidBody(s.body.get());
        s.inWorld = false;
        return;
    }
    s.body->setWorldTransform(pose);
    // A kinematic body keeps its last pose so the step derives the velocity it pushes with.
    if (!b.IsKinematic() || !s.inWorld) s.body->setInterpolationWorldTransform(pose);
    s.previous = pose;
    s.syncedVersion = version;
    if (!s.inWorld) {
        world.addRigidBody(s.body.get(), 0, -1);
        if (!b.UseGravity()) s.body->setGravity(btVector3(0, 0, 0));
        s.inWorld = true;
        s.shapeDirty = true;
    } else {
        world.updateSingleAabb(s.body.get());
        s.body->activate(true);
    }
}

void PhysicsScene::SyncCollider(Collider& c) {
    ColliderState& s = *c.state;
    const Node& n = c.GetNode();
    const bool wanted = c.Enabled() && n.ActiveInHierarchy();
    if (Rigidbody* b = s.body) {
        RigidbodyState& bs = *b->state;
        if (!wanted) {
            if (s.inCompound) {
                bs.compound.removeChildShape(s.bodyShape.get());
                s.inCompound = false;
                bs.shapeDirty = true;
            }
            return;
        }
        const unsigned long version = n.TransformVersion();
        if (s.inCompound && version == s.syncedVersion && n.Layer() == s.syncedLayer) return;
        const Node& bn = b->GetNode();
        const glm::quat inverse = glm::inverse(bn.Rotation());
        const btTransform local(ToBt(inverse * n.Rotation()),
                                ToBt(inverse * (n.TransformPoint(c.Center()) - bn.Position())));
        c.ApplyScale(*s.bodyShape, UsableScale(n.LossyScale()));
        if (s.inCompound) {
            const int count = bs.compound.getNumChildShapes();
            for (int i = 0; i < count; ++i)
                if (bs.compound.getChildShape(i) == s.bodyShape.get()) {
                    bs.compound.updateChildTransform(i, local, false);
                    break;
                }
        } else {
            bs.compound.addChildShape(local, s.bodyShape.get());
            s.inCompound = true;
        }
        s.syncedVersion = version;
        s.syncedLayer = n.Layer();
        bs.shapeDirty = true;
        return;
    }
    if (!wanted) {
        if (s.inWorld) world.removeCollisionObject(&s.object);
        s.inWorld = false;
        return;
    }
    const unsigned long version = n.TransformVersion();
    const int layer = n.Layer();
    if (s.inWorld && version == s.syncedVersion && layer == s.syncedLayer) return;
    if (version != s.syncedVersion || !s.inWorld) {
        const btTransform pose = ColliderPose(c);
        // A broken transform would poison the broadphase: leave the collider out until it heals.
        if (!Finite(pose)) {
            if (s.inWorld) world.removeCollisionObject(&s.object);
            s.inWorld = false;
            return;
        }
        c.ApplyScale(*s.shape, UsableScale(n.LossyScale()));
        s.object.setWorldTransform(pose);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object.setCollisionFlags(flags);
    const int group = static_cast<int>(LayerBit(layer));
    if (!s.inWorld) {
        world.addCollisionObject(&s.object, group, -1);
        // Static: keep it out of the per-step updates; moves are applied here.
        s.object.forceActivationState(ISLAND_SLEEPING);
        s.inWorld = true;
    } else {
        s.object.getBroadphaseHandle()->m_collisionFilterGroup = group;
        world.updateSingleAabb(&s.object);
    }
    s.syncedVersion = version;
    s.syncedLayer = layer;
}

void PhysicsScene::RebuildBody(Rigidbody& b) {
    RigidbodyState& s = *b.state;
    s.shapeDirty = false;
    s.compound.recalculateLocalAabb();
    btRigidBody& body = *s.body;
    int group = 0;
    for (const Collider* c : s.colliders)
        if (c->state->inCompound) group |= static_cast<int>(LayerBit(c->Layer()));
    if (group == 0) group = static_cast<int>(LayerBit(b.GetNode().Layer()));

    // One collider centred on the body's node is the body's own shape: a convex shape gets
    // Bullet's swept collision and exact inertia, which a compound does not.
    btCollisionShape* shape = &s.compound;
    if (s.compound.getNumChildShapes() == 1) {
        const btTransform& local = s.compound.getChildTransform(0);
        const btQuaternion turn = local.getRotation();
        if (local.getOrigin().fuzzyZero() && std::abs(std::abs(turn.w()) - 1) < 1e-6f)
            shape = s.compound.getChildShape(0);
    }
    if (body.getCollisionShape() != shape) body.setCollisionShape(shape);

    const float mass = b.IsKinematic() ? 0.0f : b.Mass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (s.compound.getNumChildShapes() > 0) shape->calculateLocalInertia(mass, inertia);
        // A body without a shape still needs to turn when pushed.
        if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (mass * 0.01f);
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();

    if (b.ContinuousCollision() && s.compound.getNumChildShapes() > 0) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::max(0.005f, std::min({half.x(), half.y(), half.z()}));
        // Sweep when a step moves the body by more than half its thickness; the swept sphere
        // stays inside it so the sweep does not stop short of real contacts.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (s.inWorld) {
        body.getBroadphaseHandle()->m_collisionFilterGroup = group;
        world.updateSingleAabb(&body);
        // Pairs made under the old shape may be stale.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                              &dispatcher);
    }
}

void PhysicsScene::Step(float seconds) {
    if (!(seconds > 0)) return;
    Sync();
    accumulator += seconds;
    int steps = 0;
    while (accumulator >= fixedStep && steps < maxSteps) {
        for (Rigidbody* b : bodies)
            if (b->state->inWorld) b->state->previous = b->state->body->getWorldTransform();
        world.stepSimulation(fixedStep, 0, fixedStep);
        SweepCompounds();
        accumulator -= fixedStep;
        ++steps;
    }
    // Too far behind: drop the backlog rather than run ever longer frames.
    if (accumulator >= fixedStep) accumulator = 0;
    WriteBack(accumulator / fixedStep, steps > 0);
}

namespace {

// The nearest solid surface a sphere meets on its way, skipping the body itself and triggers.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && other->hasContactResponse();
    }
};

}  // namespace

void PhysicsScene::SweepCompounds() {
    // Bullet sweeps only convex bodies; a continuous body made of several colliders gets the
    // same guard here: a sphere swept over the step stops it at the first surface.
    for (Rigidbody* b : bodies) {
        RigidbodyState& s = *b->state;
        btRigidBody& body = *s.body;
        if (!s.inWorld || !b->ContinuousCollision() || b->IsKinematic() ||
            body.getCollisionShape() != &s.compound)
            continue;
        const float radius = body.getCcdSweptSphereRadius();
        const btVector3 from = s.previous.getOrigin();
        const btVector3 to = body.getWorldTransform().getOrigin();
        const float threshold = body.getCcdMotionThreshold();
        if (radius <= 0 || (to - from).length2() <= threshold * threshold) continue;
        btSphereShape sphere(radius);
        SweepCallback hit(&body, from, to);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), hit);
        if (!hit.hasHit()) continue;
        btTransform stopped = body.getWorldTransform();
        stopped.setOrigin(from.lerp(to, hit.m_closestHitFraction));
        body.setWorldTransform(stopped);
        const btVector3 normal = hit.m_hitNormalWorld.normalized();
        const btVector3 v = body.getLinearVelocity();
        const float into = v.dot(normal);
        if (into < 0) body.setLinearVelocity(v - normal * into);
        world.updateSingleAabb(&body);
    }
}

void PhysicsScene::WriteBack(float alpha, bool stepped) {
    for (Rigidbody* b : bodies) {
        RigidbodyState& s = *b->state;
        if (!s.inWorld || b->IsKinematic()) continue;
        if (!stepped && !b->Interpolate()) continue;
        const bool asleep = b->IsSleeping();
        if (asleep && s.writtenAsleep) continue;
        s.writtenAsleep = asleep;
        const btTransform& now = s.body->getWorldTransform();
        btVector3 position = now.getOrigin();
        btQuaternion rotation = now.getRotation();
        if (b->Interpolate() && !asleep) {
            position = s.previous.getOrigin().lerp(now.getOrigin(), alpha);
            rotation = s.previous.getRotation().slerp(now.getRotation(), alpha);
        }
        Node& n = b->GetNode();
        // Our own write is not a teleport: riders that were in sync before it stay in sync.
        riderVersions.clear();
        for (Collider* c : s.colliders) riderVersions.push_back(c->GetNode().TransformVersion());
        n.SetPosition(ToGlm(position));
        n.SetRotation(ToGlm(rotation));
        s.syncedVersion = n.TransformVersion();
        for (size_t i = 0; i < s.colliders.size(); ++i) {
            ColliderState& rider = *s.colliders[i]->state;
            if (rider.syncedVersion == riderVersions[i])
                rider.syncedVersion = s.colliders[i]->GetNode().TransformVersion();
        }
    }
}

}  // namespace engine
