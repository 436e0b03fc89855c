/*
 * Answers a player level-up event with an analytics report and queued windows. It is subscribed
 * between OnAdd and OnRemove, and the new level from the event is all it passes on.
 */
#include "game/garage/progression/PlayerLevelUpHandleSystem.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/progression/LevelUpForm.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {

void PlayerLevelUpHandleSystem::OnAdd() {
    engine::Engine::Current().Events().Subscribe(GameEventID::OnPlayerLevelUp, this,
                                                 &PlayerLevelUpHandleSystem::OnPlayerLevelUp);
}

void PlayerLevelUpHandleSystem::OnRemove() {
    // Without this check, removal during shutdown could reach for an engine that no longer exists.
    if (engine::Engine::Exists())
        engine::Engine::Current().Events().Unsubscribe(GameEventID::OnPlayerLevelUp, this,
                                                       &PlayerLevelUpHandleSystem::OnPlayerLevelUp);
    SystemBase::OnRemove();
}

void PlayerLevelUpHandleSystem::OnPlayerLevelUp(const engine::GameEventArgs& e) {
    const auto* args = EventArgsAs<OnPlayerLevelUpEventArgs>(e);
    if (!args) return;
    // Reporting is optional: without a report system the windows are still queued.
    if (auto* report = ReportEventSystem::Get()) report->ReportPlayerLevelUp(args->newLevel);
    UIUtility::OpenFormInQueue(FormType::LevelUpForm, LevelUpForm::OpenParameter{args->newLevel});
    // Compares for equality, so with a setting of 4 the wheel is queued at level 4, behind that
    // level's reward window, and not again at level 5.
    if (args->newLevel == SettingUtility::GameSetting().luckyWheelActivePlayerLevel)
        UIUtility::OpenFormInQueue(FormType::LuckyWheelForm);
}

}  // namespace game
