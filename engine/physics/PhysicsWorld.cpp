/*
 * Puts the game-facing calls in front of the Bullet scene: stepping, gravity and time settings
 * pass on to PhysicsScene, while ray and overlap queries are built here. A query rejects unusable
 * input, calls Sync so the scene matches the nodes, then hands Bullet a callback. The callback
 * filters twice, first by broadphase proxy and then by the collider behind a hit, and keeps the
 * nearest hit or a list without repeats. Both overlap queries borrow the scene's one queryObject,
 * so one must finish before the next begins on the same world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// NaN or infinity in one component fails the whole vector; queries test this before they sync or
// call Bullet.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Layer and trigger test shared by both kinds of query, on the object and again on the
// collider found (a body's compound may mix layers).
bool ObjectPasses(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    // The filter group is treated as layer bits: a group of 8 (layer 3) passes mask 12 but not
    // mask 4.
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// A null collider fails, so callers can pass on a lookup that found nothing. LayerBit gives 0 for
// a layer outside 0..31, so such a collider matches no mask, not even kAllLayers.
bool ColliderPasses(const Collider* c, uint32_t mask, bool triggers) {
    return c && (LayerBit(c->Layer()) & mask) != 0 && (triggers || !c->IsTrigger());
}

// Keeps the nearest accepted hit of a ray. Bullet offers hits nearer than m_closestHitFraction,
// which starts at 1 (the ray's end), so the last one accepted is the nearest.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    NearestRay(uint32_t mask, bool triggers) : mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(proxy, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* object = r.m_collisionObject;
        Collider* c = nullptr;
        // A static collider has an object of its own. A body is one object for several colliders,
        // so the one that was hit has to be found through the shape.
        if (object->getUserIndex() == kColliderObject) {
            c = static_cast<Collider*>(object->getUserPointer());
        } else if (void* rider = object->getCollisionShape()->getUserPointer()) {
            c = static_cast<Collider*>(rider);  // a body whose one collider is its shape
        } else if (const auto* compound = dynamic_cast<const btCompoundShape*>(object->getCollisionShape())) {
            // Convex children report their child index; mesh children cannot, so take any
            // rider of the body that passes the filter.
            const btCollisionWorld::LocalShapeInfo* info = r.m_localShapeInfo;
            // Part -1 marks the index as a child number, say 2 in a compound of 3. A mesh child
            // reports its own part and triangle instead, and that triangle number must not be used
            // to pick a child.
            if (info && info->m_shapePart == -1 && info->m_triangleIndex >= 0 &&
                info->m_triangleIndex < compound->getNumChildShapes())
                c = static_cast<Collider*>(compound->getChildShape(info->m_triangleIndex)->getUserPointer());
            if (!c)
                for (int i = 0; i < compound->getNumChildShapes() && !c; ++i) {
                    auto* rider = static_cast<Collider*>(compound->getChildShape(i)->getUserPointer());
                    if (ColliderPasses(rider, mask, triggers)) c = rider;
                }
        }
        // Returning the fraction unchanged makes Bullet drop this hit and go on searching. Storing
        // r.m_hitFraction first would let a filtered collider hide the ones behind it.
        if (!ColliderPasses(c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = object;
        collider = c;
        // Some shapes report the normal in the object's own space; the object's rotation turns it
        // into world space.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects touched colliders into the caller's span. Bullet reports contact points, not objects,
// so one collider can come up several times and must be stored once.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    std::span<Collider*> results;
    int count = 0;

    OverlapCollector(const btCollisionObject* query, uint32_t mask, bool triggers,
                     std::span<Collider*> results)
        : query(query), mask(mask), triggers(triggers), results(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once the span is full, further objects are turned away before the costly narrow phase
        // runs on them.
        return static_cast<size_t>(count) < results.size() && ObjectPasses(proxy, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The query object may arrive on either side of the pair.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == query ? b : a;
        Collider* c = ColliderOf(other);
        if (!ColliderPasses(c, mask, triggers) || static_cast<size_t>(count) >= results.size()) return 0;
        // Searches just the filled part: with count 2, entries 0 and 1. Later slots still hold
        // whatever the caller left there.
        const auto found = results.first(static_cast<size_t>(count));
        if (std::find(found.begin(), found.end(), c) == found.end())
            results[static_cast<size_t>(count++)] = c;
        return 0;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld() : scene(std::make_unique<PhysicsScene>(*this)) {
    RegisterPhysicsPrefabComponents();
}

// Defined here because deleting the scene needs the complete PhysicsScene type, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::Exists() ? Engine::Current().Get<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Update(const Time& time) { Simulate(time.DeltaTime()); }

void PhysicsWorld::Simulate(float seconds) { scene->Step(seconds); }

float PhysicsWorld::FixedTimeStep() const { return scene->fixedStep; }

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    // Keeps the step between 1 ms and 0.25 s; 0 becomes 0.001, so a step has a length.
    scene->fixedStep = std::clamp(seconds, 1.0f / 1000, 0.25f);
}

int PhysicsWorld::MaxStepsPerFrame() const { return scene->maxSteps; }

void PhysicsWorld::SetMaxStepsPerFrame(int steps) { scene->maxSteps = std::max(1, steps); }

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(scene->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    scene->world.setGravity(ToBt(value));
    // Bodies that opted out of gravity must stay at zero whatever the world's value becomes.
    for (Rigidbody* b : scene->bodies)
        if (!b->UseGravity()) b->state->body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::SyncTransforms() { scene->Sync(); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(scene->colliders.size()); }

int PhysicsWorld::RigidbodyCount() const { return static_cast<int>(scene->bodies.size()); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
    // Cleared before the checks, so a miss or bad input leaves an empty hit and not an earlier
    // result.
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN, which a plain maxDistance <= 0 would let through.
    // The length test keeps a zero direction out of the division below.
    if (layerMask == 0 || !(maxDistance > 0) || !(length > 1e-8f) || !Finite(origin) || !Finite(direction))
        return false;
    // An endless ray still needs an end point; nothing in a race lies this far away.
    const float distance = std::min(maxDistance, 1.0e6f);
    scene->Sync();
    const btVector3 from = ToBt(origin);
    // The direction need not be unit length: from the origin along (0, 0, 2) with distance 50, the
    // end is (0, 0, 50). A hit at fraction 0.4 then gives point (0, 0, 20) and distance 20.
    const btVector3 to = ToBt(origin + direction / length * distance);
    NearestRay result(layerMask, triggers == QueryTriggers::Collide);
    scene->world.rayTest(from, to, result);
    if (!result.collider) return false;
    hit.collider = result.collider;
    hit.node = &result.collider->GetNode();
    hit.point = ToGlm(from.lerp(to, result.m_closestHitFraction));
    hit.normal = ToGlm(result.normal.fuzzyZero() ? btVector3(0, 0, 0) : result.normal.normalized());
    hit.distance = result.m_closestHitFraction * distance;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::span<Collider*> results, QueryTriggers triggers) {
    if (results.empty() || layerMask == 0 || !(radius >= 0) || !std::isfinite(radius) || !Finite(center))
        return 0;
    scene->Sync();
    // Radius 0 is accepted and acts as a tiny sphere, close to a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject& query = scene->queryObject;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(&query, layerMask, triggers == QueryTriggers::Collide, results);
    scene->world.contactTest(&query, collector);
    // The sphere is a local, so the shared queryObject must let go of it before this function
    // returns.
    query.setCollisionShape(nullptr);
    return collector.count;
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             uint32_t layerMask, std::span<Collider*> results, QueryTriggers triggers) {
    if (results.empty() || layerMask == 0 || !Finite(center) || !Finite(halfExtents)) return 0;
    scene->Sync();
    // Signs are dropped and zero sizes raised to 1e-4, so a flat box still gives a valid shape.
    const glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    btBoxShape box(ToBt(half));
    const float smallest = std::min({half.x, half.y, half.z});
    // Bullet takes the margin out of the box's half extents, so it must stay smaller than the
    // thinnest one. With a margin of 0.04, a half extent of 0.05 is below 0.08 and the margin
    // becomes 0.025.
    if (smallest < 2 * box.getMargin()) box.setMargin(smallest * 0.5f);
    btCollisionObject& query = scene->queryObject;
    query.setCollisionShape(&box);
    const float turn = glm::length(rotation);
    // Bullet expects a unit quaternion, so other lengths are scaled to 1; a zero or non-finite
    // rotation falls back to no rotation.
    const glm::quat q = std::isfinite(turn) && turn > 1e-6f ? rotation / turn : glm::quat(1, 0, 0, 0);
    query.setWorldTransform(btTransform(ToBt(q), ToBt(center)));
    OverlapCollector collector(&query, layerMask, triggers == QueryTriggers::Collide, results);
    scene->world.contactTest(&query, collector);
    query.setCollisionShape(nullptr);
    return collector.count;
}

}  // namespace engine
