/*
 * Reacts to each player level-up event by reporting it and queueing LevelUpForm with the new
 * level, from OnAdd until OnRemove resets the subscription.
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
    subscription =
        engine::Engine::Current().Events().Listen(this, &PlayerLevelUpHandleSystem::OnPlayerLevelUp);
}

void PlayerLevelUpHandleSystem::OnRemove() {
    subscription.Reset();
    SystemBase::OnRemove();
}

void PlayerLevelUpHandleSystem::OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args) {
    // Reporting is optional: without the report system the windows are still queued.
    if (auto* report = ReportEventSystem::Get()) report->ReportPlayerLevelUp(args.newLevel);
    UIUtility::OpenFormInQueue(FormType::LevelUpForm, LevelUpForm::OpenParameter{args.newLevel});
    // Compared for equality, so levels past the setting do not queue the wheel again. It is
    // requested after the level-up window.
    if (args.newLevel == SettingUtility::GameSetting().luckyWheelActivePlayerLevel)
        UIUtility::OpenFormInQueue(FormType::LuckyWheelForm);
}

}  // namespace game
