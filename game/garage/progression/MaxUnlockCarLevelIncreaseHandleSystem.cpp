/*
 * Turns the event for a raised maximum car level into queued windows. The system listens from
 * OnAdd to OnRemove and keeps no state of its own.
 */
#include "game/garage/progression/MaxUnlockCarLevelIncreaseHandleSystem.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void MaxUnlockCarLevelIncreaseHandleSystem::OnAdd() {
    engine::Engine::Current().Events().Subscribe(
        GameEventID::OnMaxUnlockVehicleLevelIncreased, this,
        &MaxUnlockCarLevelIncreaseHandleSystem::OnMaxUnlockCarLevelIncreased);
}

void MaxUnlockCarLevelIncreaseHandleSystem::OnRemove() {
    // Removal can come after the engine is gone, and then there is no event bus left to leave.
    if (engine::Engine::Exists())
        engine::Engine::Current().Events().Unsubscribe(
            GameEventID::OnMaxUnlockVehicleLevelIncreased, this,
            &MaxUnlockCarLevelIncreaseHandleSystem::OnMaxUnlockCarLevelIncreased);
    SystemBase::OnRemove();
}

void MaxUnlockCarLevelIncreaseHandleSystem::OnMaxUnlockCarLevelIncreased(const engine::GameEventArgs& e) {
    const auto* args = EventArgsAs<OnMaxUnlockVehicleLevelIncreasedEventArgs>(e);
    // An event whose arguments are of another type is ignored.
    if (!args) return;
    UIUtility::OpenFormInQueue(FormType::CarUnlockedForm, CarUnlockedForm::FormParameter{args->newMaxLevel});
    // Queued after the car window: reaching 6 asks for both forms, reaching 5 or 7 for the car
    // window alone.
    if (args->newMaxLevel == 6) UIUtility::OpenFormInQueue(FormType::AppEvaluationForm);
}

}  // namespace game
