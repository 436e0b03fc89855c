/*
 * Turns each event about a higher maximum car level into a queued CarUnlockedForm, listening from
 * OnAdd until OnRemove drops the subscription.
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
    subscription = engine::Engine::Current().Events().Listen(
        this, &MaxUnlockCarLevelIncreaseHandleSystem::OnMaxUnlockCarLevelIncreased);
}

void MaxUnlockCarLevelIncreaseHandleSystem::OnRemove() {
    subscription.Reset();
    SystemBase::OnRemove();
}

void MaxUnlockCarLevelIncreaseHandleSystem::OnMaxUnlockCarLevelIncreased(
    const OnMaxUnlockVehicleLevelIncreasedEventArgs& args) {
    UIUtility::OpenFormInQueue(FormType::CarUnlockedForm, CarUnlockedForm::FormParameter{args.newMaxLevel});
    // Queued after the car window. The test is for equality, so only an event carrying exactly 6
    // adds this form; an event going straight from 5 to 7 would not.
    if (args.newMaxLevel == 6) UIUtility::OpenFormInQueue(FormType::AppEvaluationForm);
}

}  // namespace game
