/*
 * Keeps one speed value in two places, the save and the shared computer car setting, and changes
 * it only through Store, which writes both. OnAdd brings the saved value into the setting; the two
 * event handlers then raise it or put it back to the minimum.
 */
#include "game/race/match/DynamicDifficultySystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

void DynamicDifficultySystem::Store(float speed) {
    const AiSetting& bounds = SettingUtility::FirstLevelAiSetting();
    // Limited before it is saved, so repeated increases stop at the maximum: with bounds 20 to 30,
    // a request for 31 stores 30.
    speed = std::clamp(speed, bounds.aiDynamicForwardSpeedMinValue, bounds.aiDynamicForwardSpeedMaxValue);
    // Without save data the setting still gets the speed, but nothing is kept.
    if (GameDataSystem* data = GameDataSystem::Get()) data->SetAiForwardSpeed(speed);
    SettingUtility::AiCarSetting().OverrideForwardSpeed(speed);
}

void DynamicDifficultySystem::OnAdd() {
    // Storing the value just read also pulls an old save back within the current bounds.
    if (const GameDataSystem* data = GameDataSystem::Get()) Store(data->AiForwardSpeed());
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &DynamicDifficultySystem::OnStartRaceEvaluation));
    subscriptions.push_back(events.Listen(this, &DynamicDifficultySystem::OnMaxUnlockVehicleLevelIncreased));
}

void DynamicDifficultySystem::OnRemove() {
    subscriptions.clear();
    SystemBase::OnRemove();
}

void DynamicDifficultySystem::OnStartRaceEvaluation(const OnStartRaceEvaluationEventArgs&) {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    // Starts from the saved speed, which Store has already limited, so each increase builds on the
    // last one.
    Store(data->AiForwardSpeed() +
          SettingUtility::FirstLevelAiSetting().aiDynamicForwardSpeedIncreaseWhenRaceComplete);
}

void DynamicDifficultySystem::OnMaxUnlockVehicleLevelIncreased(
    const OnMaxUnlockVehicleLevelIncreasedEventArgs&) {
    Store(SettingUtility::FirstLevelAiSetting().aiDynamicForwardSpeedMinValue);
}

}  // namespace game
