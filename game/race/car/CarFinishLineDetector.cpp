#include "game/race/car/CarFinishLineDetector.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {
namespace {

// The car's logical point lies beyond the finish line's plane, close to it. The ray alone can
// miss the line (a piece under the car that overlaps the finish piece keeps the detector off
// it, or the road ends under the car), and a missed line would leave the race running forever.
bool PastFinishLine(const RoadDetector& detector) {
    const auto* roads = CommonUtility::GetCurrentMatchAllRoads();
    if (!roads || !detector.DetectorTransform()) return false;
    const glm::vec3 point = detector.DetectorTransform()->Position();
    for (const RoadEntity* road : *roads) {
        const engine::Node* line = road ? road->FinishLine() : nullptr;
        if (!line) continue;
        const glm::vec3 fromLine = point - line->Position();
        const glm::vec3 forward = line->Forward();
        if (glm::dot(fromLine, forward) >= 0 &&
            glm::dot(fromLine, fromLine) <=
                CarFinishLineDetector::PastLineReach * CarFinishLineDetector::PastLineReach)
            return true;
    }
    return false;
}

}  // namespace

void CarFinishLineDetector::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    const RoadDetector* detector = Detector();
    engine::PhysicsWorld* world = engine::Engine::Current().Get<engine::PhysicsWorld>();
    if (!car || !detector || !world) return;
    bool reached = PastFinishLine(*detector);
    if (!reached && detector->CurrentRoadEntity()) {
        const CarMovementProperty* movement = Movement();
        const float look =
            movement ? std::max(DefaultDetectDistance, movement->forwardSpeed * dt) : DefaultDetectDistance;
        engine::RaycastHit hit;
        reached =
            world->Raycast(detector->CurrentRoadSurfacePoint(), detector->CurrentRoadForward(), look,
                           engine::LayerBit(GameLayer::FinishLine), hit, engine::QueryTriggers::Collide);
    }
    if (!reached) return;
    engine::Engine::Current().Events().FireNow(this, OnCarReachFinishLineEventArgs::Create(car));
    RemoveSelf();
}

}  // namespace game
