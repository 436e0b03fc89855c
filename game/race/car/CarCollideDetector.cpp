/*
 * Finds a car overlapping this one and breaks it. Each update queries a box around the loaded
 * model, follows the collider's CarEntityLink to the other car, boosts this car and gives the
 * other a CarBreaker. The two cars and then the global event bus are told last, so listeners see
 * the hit car with its breaker already added.
 */
#include "game/race/car/CarCollideDetector.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarBoosting.h"
#include "game/race/car/CarBreaker.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/components/OnCollideInnerEventArgs.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {

void CarCollideDetector::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    if (CarEntity* car = Car()) {
        carSetting = car->GetCarSetting();
        xRoot = car->XRotateRoot();
        // The query has room for one collider, so this car's own trigger could otherwise take the
        // place of the car it hits.
        if (car->CarTriggerCollider()) car->CarTriggerCollider()->SetEnabled(false);
    }
    breakCount = 0;
}

void CarCollideDetector::OnEntityUpdate(float, float) {
    CarEntity* car = Car();
    engine::PhysicsWorld* world = engine::Engine::Current().Get<engine::PhysicsWorld>();
    if (!car || !world || !carSetting) return;
    if (xRoot && xRoot->LocalPosition().y > 1) return;  // in the air over the others
    const CarModelEntity* model = car->LoadedModel();
    if (!model || !model->CachedTransform()) return;
    const engine::Node* modelNode = model->CachedTransform();
    const glm::vec3 center = modelNode->TransformPoint(model->CarCenterOffset());
    std::array<engine::Collider*, 1> found{};
    // The box is given in half sizes: a model 2 wide and 4 long gives 1, 2.5 and 2, a box 5 high.
    // At most one car is handled per update.
    if (world->OverlapBox(center, {model->CarWidth() / 2, 2.5f, model->CarLength() / 2},
                          modelNode->Rotation(), engine::LayerBit(GameLayer::Car), found,
                          engine::QueryTriggers::Collide) == 0)
        return;
    const CarEntityLink* link = found[0]->GetNode().Get<CarEntityLink>();
    CarEntity* other = link ? link->car : nullptr;
    if (!other || other == car) return;
    // A wreck is hit once, even while its switched-off trigger is still found.
    if (other->ContainComponent(EntityComponentID::CarBreaker)) return;
    // Counted before the lookup, so a list of 3 and 6 makes the third and sixth hits since the
    // attach complete breaks.
    ++breakCount;
    const auto& combos = SettingUtility::GameSetting().completeDestroyAiWhenCombos;
    const bool complete = std::find(combos.begin(), combos.end(), breakCount) != combos.end();
    // A car braking past the finish keeps braking: a boost there would carry it off the road.
    const bool finished = car->ContainComponent(EntityComponentID::CarBrakeAtFinish) ||
                          car->ContainComponent(EntityComponentID::CarRaceCompleteFlag);
    // A complete break changes how long the boost lasts, not the speed it adds.
    if (!finished)
        CarBoosting::Of(*car)->BoostOnce(carSetting->speedIncreaseByBreak,
                                         complete ? carSetting->speedIncreaseBySpecialCollideEffectTime
                                                  : carSetting->speedIncreaseByBreakEffectTime);
    const RoadDetector* detector = Detector();
    // Throws the wreck along the road; without a detector, along the line from this car to the
    // other.
    const glm::vec3 direction = detector ? detector->CurrentRoadForward()
                                         : RaceMath::SafeNormalize(other->CachedTransform()->Position() -
                                                                   car->CachedTransform()->Position());
    const CarMovementProperty* movement = Movement();
    const float speed = movement ? movement->forwardSpeed : 10.0f;
    auto breaker = other->AddComponent<CarBreaker>(carSetting, car);
    // Break needs what the attach sets up, so it is called only when the breaker has an owner. At
    // speed 30 with a multiplier of 1.5 the wreck starts at 45.
    if (breaker->OwnerEntity())
        breaker->Break(direction * speed * carSetting->breakForceMultiplier, complete);
    other->FireComponentInnerEvent(this, OnCollideInnerEventArgs::Create(car, other));
    car->FireComponentInnerEvent(this, OnCollideInnerEventArgs::Create(car, other));
    engine::Engine::Current().Events().Fire(this, OnCarCollideEventArgs::Create(car, other));
}

}  // namespace game
