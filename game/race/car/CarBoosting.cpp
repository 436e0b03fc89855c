/*
 * Raises a car's forward speed above its normal one and counts the boost down, removing itself at
 * the end.
 */
#include "game/race/car/CarBoosting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {
namespace {
void FireStartBoost() {
    engine::Engine::Current().Events().Fire(nullptr, OnCarStartBoostEventArgs::Create());
}
}  // namespace

// A newly added boost has no time left until BoostOnce sets it, so call that before the next
// update or the component removes itself.
CarBoosting* CarBoosting::Of(CarEntity& car) {
    if (auto* boosting = car.GetComponent<CarBoosting>(EntityComponentID::CarBoosting)) return boosting;
    return car.AddComponent<CarBoosting>().get();
}

void CarBoosting::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    boostSpeed = 0;
    FireStartBoost();
}

void CarBoosting::BoostOnce(float increaseSpeed, float duration) {
    // Speed keeps the maximum but time is replaced: 10 with 0.3 s left, then 6 for 2 s, gives 10
    // for 2 s.
    boostSpeed = std::max(boostSpeed, increaseSpeed);
    boostTime = duration;
    CarEntity* car = Car();
    if (CarMovementProperty* movement = Movement(); movement && car)
        movement->forwardSpeed = boostSpeed + car->CarSettingRef().ForwardSpeed();
    FireStartBoost();
}

void CarBoosting::OnEntityUpdate(float dt, float) {
    boostTime -= dt;
    if (boostTime <= 0) RemoveSelf();
}

}  // namespace game
