#include "game/race/car/CarFinishLineDetector.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {

void CarFinishLineDetector::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    const RoadDetector* detector = Detector();
    engine::PhysicsWorld* world = engine::Engine::Current().Get<engine::PhysicsWorld>();
    if (!car || !detector || !detector->CurrentRoadEntity() || !world) return;
    const CarMovementProperty* movement = Movement();
    const float look =
        movement ? std::max(DefaultDetectDistance, movement->forwardSpeed * dt) : DefaultDetectDistance;
    engine::RaycastHit hit;
    if (!world->Raycast(detector->CurrentRoadSurfacePoint(), detector->CurrentRoadForward(), look,
                        engine::LayerBit(GameLayer::FinishLine), hit, engine::QueryTriggers::Collide))
        return;
    engine::Engine::Current().Events().FireNow(this, OnCarReachFinishLineEventArgs::Create(car));
    RemoveSelf();
}

}  // namespace game
