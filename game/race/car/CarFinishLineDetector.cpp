#include "game/race/car/CarFinishLineDetector.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {
namespace {

// The car's logical point lies in the corridor just beyond the finish line: past its plane,
// no farther than PastLineReach, within the road's width and near its surface. The ray alone can
// miss the thin line: each frame's ray reaches just as far as the car moves, and a ray that
// starts within the box's collision margin in front of it counts as starting inside and hits
// nothing, so the car could slip through and drive off the end of the road forever.
bool PastFinishLine(const RoadDetector& detector) {
    const auto* roads = CommonUtility::GetCurrentMatchAllRoads();
    if (!roads || !detector.DetectorTransform()) return false;
    const glm::vec3 point = detector.DetectorTransform()->Position();
    const float halfWidth = SettingUtility::GameSetting().RoadHalfWidth() + 1;
    for (const RoadEntity* road : *roads) {
        const engine::Node* line = road ? road->FinishLine() : nullptr;
        if (!line) continue;
        const glm::vec3 fromLine = point - line->Position();
        const float along = glm::dot(fromLine, line->Forward());
        const float side = glm::dot(fromLine, line->Right());
        const float height = glm::dot(fromLine, line->Up());
        if (along >= 0 && along <= CarFinishLineDetector::PastLineReach && std::abs(side) <= halfWidth &&
            std::abs(height) <= CarFinishLineDetector::PastLineHeight)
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
