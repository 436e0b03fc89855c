/*
 * Looks for a booster with a small sphere each frame and turns a hit into a CarBoosting boost,
 * plus a CarRampBoosterJump for a ramp. The jump component doubles as the lock that stops the
 * search while the car is in the air.
 */
#include "game/race/car/CarBoosterDetector.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarBoosting.h"
#include "game/race/car/CarInnerEvents.h"
#include "game/race/car/CarRampBoosterJump.h"
#include "game/race/road/BoosterEntity.h"
#include "game/runtime/assets/GameLayer.h"

namespace game {

void CarBoosterDetector::OnEntityUpdate(float, float) {
    CarEntity* car = Car();
    engine::PhysicsWorld* world = engine::Engine::Current().Get<engine::PhysicsWorld>();
    if (!car || !world || !checkOriginTrans || !carSetting) return;
    if (car->ContainComponent(EntityComponentID::CarRampBoosterJump)) return;
    // Room for one hit, so at most one booster is used per frame.
    std::array<engine::Collider*, 1> found{};
    if (world->OverlapSphere(checkOriginTrans->Position(), carSetting->boosterCheckRadius,
                             engine::LayerBit(GameLayer::Booster), found) == 0)
        return;
    const BoosterPart* part = found[0]->GetNode().Get<BoosterPart>();
    if (!part || !part->owner) return;
    BoosterEntity* booster = part->owner;
    // Switched off before the boost, or the sphere would find the same booster again on the next
    // frames.
    found[0]->SetEnabled(false);
    const bool ramp = booster->GetBoosterType() == BoosterType::Ramp;
    const float speed = ramp ? carSetting->rampBoosterIncreaseSpeed : carSetting->planeBoosterIncreaseSpeed;
    // A ramp's boost lasts as long as its jump's air time, so the two are tuned by one value.
    const float duration =
        ramp ? carSetting->rampBoosterCarJumpInAirTime : carSetting->planeBoosterIncreaseSpeedEffectTime;
    CarBoosting::Of(*car)->BoostOnce(speed, duration);
    if (ramp && !car->ContainComponent(EntityComponentID::CarRampBoosterJump))
        car->AddComponent<CarRampBoosterJump>();
    // Fired last, so listeners find the boost and any jump already on the car.
    car->FireComponentInnerEvent(this, OnDetectedBoosterInnerEventArgs::Create(booster));
}

}  // namespace game
