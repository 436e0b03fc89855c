/*
 * A ray cast against the Road layer gives a surface point and the piece that owns the collider,
 * and that piece then computes the road's centre and axes there. The axes found in one frame aim
 * the ray of the next, which lets the detector follow slopes and loops without using world up.
 * When nothing is hit the piece becomes null while the last axes remain.
 */
#include "game/race/road/RoadDetector.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadEntity.h"
#include "game/race/road/RoadPart.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/components/EntityLogic.h"

namespace game {

RoadDetector::RoadDetector(engine::Node* detectorTransform)
    : detectorTransform(detectorTransform), detectorTransformComeFromOutside(true) {}

RoadDetector::RoadDetector(const std::string& detectorName)
    : ownNode(std::make_unique<engine::Node>(detectorName + " Road Detector")) {}

RoadDetector::~RoadDetector() = default;

void RoadDetector::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    if (!detectorTransformComeFromOutside) {
        // Detaching destroys the own node, so a later attach has to make a new one.
        if (!ownNode) ownNode = std::make_unique<engine::Node>("Road Detector");
        detectorTransform = ownNode.get();
    }
    if (detectorTransform && ownerEntity && ownerEntity->CachedTransform())
        detectorTransform->SetPosition(ownerEntity->CachedTransform()->Position());
    // Detecting at once lets other components read a road before the first update.
    DetectRoad();
}

void RoadDetector::OnComponentDetach() {
    EntityComponentBase::OnComponentDetach();
    ownNode.reset();
    detectorTransform = nullptr;
    lastHitNode = nullptr;
    currentRoadEntity = nullptr;
}

void RoadDetector::OnEntityUpdate(float, float) { DetectRoad(); }

// The surface point, axes and local position keep their last values. Forgetting the hit node too
// makes the next hit look up its owner again, even on the same collider.
void RoadDetector::LoseRoad() {
    lastHitNode = nullptr;
    currentRoadEntity = nullptr;
}

void RoadDetector::DetectRoad() {
    if (!detectorTransform) return;
    engine::PhysicsWorld* world = engine::Engine::Current().Get<engine::PhysicsWorld>();
    if (!world) {
        LoseRoad();
        return;
    }
    constexpr uint32_t mask = engine::LayerBit(GameLayer::Road);
    // Starting 50 above with a reach of 100 covers surfaces from 50 above the point to 50 below
    // it.
    glm::vec3 origin = detectorTransform->Position() + currentRoadUp * 50.0f;
    engine::RaycastHit hit;
    bool found = world->Raycast(origin, -currentRoadUp, DetectDistance, mask, hit);
    if (!found) {
        // A ray can fall exactly into the seam between two pieces, so a miss is tried once more
        // slightly further along the road.
        origin += currentRoadForward * 0.1f;
        found = world->Raycast(origin, -currentRoadUp, DetectDistance, mask, hit);
    }
    if (!found || !hit.node) {
        LoseRoad();
        return;
    }
    // The owner is looked up only when the collider changes; on the same one the known piece is
    // still right.
    if (hit.node != lastHitNode) {
        lastHitNode = hit.node;
        const RoadPart* part = hit.node->Get<RoadPart>();
        if (!part || !part->owner) {
            LoseRoad();
            return;
        }
        currentRoadEntity = part->owner;
    }
    if (!currentRoadEntity) return;
    currentRoadSurfacePoint = hit.point;
    currentRoadEntity->CalculateRoadInfosAtPoint(hit.point, currentRoadCenter, currentRoadForward,
                                                 currentRoadUp, currentRoadRight);
    const glm::quat frame = RaceMath::LookRotation(currentRoadForward, currentRoadUp);
    // The inverse rotation turns the world offset into road axes: x is the distance to the right
    // of the centre line, y the height above it.
    localPositionInRoadSection = glm::inverse(frame) * (detectorTransform->Position() - currentRoadCenter);
}

}  // namespace game
