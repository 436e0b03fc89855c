/*
 * Turns the state of the owning car into effects on its loaded model. The frame update polls the
 * car's yaw and marker components to set the skid trails and the flame, and it counts down the
 * fire path. The collide combo event comes in separately, recolours the fire and may light it.
 * Both routes switch the fire through SwitchFirePath, so the flag, the timer and the particles
 * change together. Car and model are looked up again at each use, and a missing model is skipped.
 */
#include "game/race_flow/car_presentation/CarFxHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarViewMove.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {

// Takes the first entry whose combo is not below the given one, so the list has to be in ascending
// order. With entries for 5 and 10, a combo of 3 gets the colour of 5, and 7 gets that of 10.
glm::vec4 CarFxHandler::FirePathColor(int combo) {
    if (combo <= 0 || !SettingUtility::HasGameSetting()) return glm::vec4(1.0f);
    const auto& configs = SettingUtility::GameSetting().firePathColorConfigs;
    if (configs.empty()) return glm::vec4(1.0f);
    for (const auto& config : configs)
        if (config.combo >= combo) return config.color;
    // A combo past the list keeps the hottest colour instead of failing mid-race.
    return configs.back().color;
}

CarEntity* CarFxHandler::Car() const { return dynamic_cast<CarEntity*>(ownerEntity); }

CarModelEntity* CarFxHandler::Model() const {
    CarEntity* car = Car();
    return car ? car->LoadedModel() : nullptr;
}

// Resets the effect state, so a fire path from an earlier attachment does not carry over. Without
// a car setting the yaw test is skipped, but the other two braking causes still leave marks.
void CarFxHandler::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    CarEntity* car = Car();
    carSetting = car ? car->GetCarSetting() : nullptr;
    firePathHideTimer = 0;
    firePathOn = false;
    isPlayingBrakeEffect = false;
    subscription = engine::Engine::Current().Events().Listen(this, &CarFxHandler::OnCollideComboUpdated);
}

void CarFxHandler::OnComponentDetach() {
    subscription.Reset();
    EntityComponentBase::OnComponentDetach();
}

void CarFxHandler::OnEntityUpdate(float elapseSeconds, float) {
    CarEntity* car = Car();
    CarModelEntity* model = Model();
    if (!car || !model) return;
    // Skid marks only with the wheels on the road.
    const bool onGround = !car->XRotateRoot() || std::abs(car->XRotateRoot()->LocalPosition().y) < 1e-4f;
    bool brake = false;
    if (auto* view = car->GetComponent<CarViewMove>(EntityComponentID::CarViewMove); view && carSetting) {
        // Brings the yaw into the range above -180 up to 180, so the threshold sees the real
        // deviation from straight ahead: 350 becomes -10 and counts as 10 degrees, not 350.
        float yaw = std::fmod(view->SideRotateAngle(), 360.0f);
        if (yaw > 180) yaw -= 360;
        if (yaw <= -180) yaw += 360;
        brake = std::abs(yaw) >= carSetting->brakePrintShowRotateYAngle;
    }
    brake = (brake || car->ContainComponent(EntityComponentID::CarBrakeAtFinish) ||
             car->ContainComponent(EntityComponentID::CarDriftingFlag)) &&
            onGround;
    for (engine::Trail* trail : model->BrakePrintTrailRenderers()) trail->emitting = brake;
    isPlayingBrakeEffect = brake;

    const bool boosting = car->ContainComponent(EntityComponentID::CarBoosting);
    const bool jumping = car->ContainComponent(EntityComponentID::CarRampBoosterJump);
    if (engine::Node* flame = model->NitrogenRoot()) flame->SetActive(boosting);

    // The fire path lasts only while the car boosts on the road. The first frame without boost, or
    // in a ramp jump, drops the rest of the time and puts it out at once.
    if (firePathHideTimer > 0) {
        if (boosting && !jumping)
            firePathHideTimer -= elapseSeconds;
        else
            firePathHideTimer = 0;
        if (firePathHideTimer <= 0) SwitchFirePath(false);
    }
}

// Lighting a fire that already burns restarts its full duration. The timer and flag are set before
// the model check, so they change even when there is no model to show it.
void CarFxHandler::SwitchFirePath(bool on) {
    firePathHideTimer = SettingUtility::HasGameSetting() ? SettingUtility::GameSetting().firePathDuration : 2;
    if (!on) firePathHideTimer = 0;
    firePathOn = on;
    CarModelEntity* model = Model();
    if (!model) return;
    for (engine::ParticleSystem* fire : model->FirePathParticleSystems()) {
        if (on)
            fire->Play();
        else
            fire->Stop();
    }
}

void CarFxHandler::OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args) {
    if (CarModelEntity* model = Model())
        for (engine::ParticleSystem* fire : model->FirePathParticleSystems())
            fire->startColor = FirePathColor(args.combo);
    const CarCollideSystem* collide = CarCollideSystem::Get();
    if (!collide || !SettingUtility::HasGameSetting()) return;
    const auto& special = SettingUtility::GameSetting().completeDestroyAiWhenCombos;
    // The combo must equal a listed value: with 5 and 10 in the list, a combo of 7 lights nothing.
    if (std::find(special.begin(), special.end(), collide->Combo()) != special.end()) SwitchFirePath(true);
}

}  // namespace game
