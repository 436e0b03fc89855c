/*
 * Works out how long the player was away and offers coins for that time in a queued form. A loss
 * of focus re-arms the check; the next return stamps the time and, in the merge scene, runs
 * CheckOfflineCoinEarning at once, while elsewhere the check stays open for a later call. The
 * absence starts at the leave time kept by GameDataSystem and ends at returnedUtcSeconds. The
 * amount is only computed and handed to the form here, not paid.
 */
#include "game/garage/earnings/OfflineCoinEarningSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

engine::FocusEvents* Focus() {
    // Null once the engine is gone, so OnAdd and OnRemove can run without one.
    return engine::Engine::Exists() ? engine::Engine::Current().Get<engine::FocusEvents>() : nullptr;
}

}  // namespace

OfflineCoinEarningSystem* OfflineCoinEarningSystem::Get() {
    return SystemEntry::Get<OfflineCoinEarningSystem>(SystemID::OfflineCoinEarningSystem);
}

void OfflineCoinEarningSystem::OnAdd() {
    // The game starting is a return too.
    returnedUtcSeconds = CommonUtility::NowUtcTimeStamp();
    if (auto* focus = Focus()) focus->Subscribe(this, [this](bool f) { OnFocusChanged(f); });
}

void OfflineCoinEarningSystem::OnRemove() {
    // The callback holds this, so it must be dropped before the system is destroyed.
    if (auto* focus = Focus()) focus->Unsubscribe(this);
    SystemBase::OnRemove();
}

void OfflineCoinEarningSystem::OnFocusChanged(bool isFocus) {
    if (!isFocus) {
        isOfflineRewardChecked = false;
        return;
    }
    // Only the first return after a loss counts: the check may wait for the garage.
    if (!isOfflineRewardChecked) returnedUtcSeconds = CommonUtility::NowUtcTimeStamp();
    if (CommonUtility::IsAtMergeScene()) CheckOfflineCoinEarning();
}

BigInteger OfflineCoinEarningSystem::CalculateEarning(int64_t elapsedSeconds) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return 0;
    if (elapsedSeconds < SettingUtility::GameSetting().offlineEarningCanGetWhenLeaveGameAtLeastSeconds)
        return 0;
    const VehicleTable::Row* row = VehicleTable::Find(data->MaxUnlockCarLevel());
    if (!row) throw GameLogicException("VehicleTable no key: " + std::to_string(data->MaxUnlockCarLevel()));
    // Time beyond the table's maximum for the highest unlocked level pays nothing more. With a
    // maximum of 7200 s, an idle amount of 30 and 10000 s away, the result is 30 / 3 * 7200 =
    // 72000.
    const int64_t seconds = std::min<int64_t>(elapsedSeconds, row->OfflineCoinEarningMaxSeconds());
    const IdleCoinEarningSystem* idle = IdleCoinEarningSystem::Get();
    const BigInteger perInterval = idle ? idle->CurrentCoinEarningAmount() : BigInteger(0);
    return (perInterval / 3) * seconds;
}

void OfflineCoinEarningSystem::CheckOfflineCoinEarning() {
    if (isOfflineRewardChecked) return;
    GameDataSystem* data = GameDataSystem::Get();
    // The first launch has no earlier absence to pay for. The check stays open here, as it does
    // while the data is missing.
    if (!data || data->GameLaunchTimes() == 1) return;
    const int64_t elapsed =
        returnedUtcSeconds - static_cast<int64_t>(std::floor(data->LastLeaveGameUTCSeconds()));
    if (elapsed >= SettingUtility::GameSetting().offlineEarningCanGetWhenLeaveGameAtLeastSeconds) {
        OfflineEarningsForm::OpenParameter parameter;
        parameter.earning = CalculateEarning(elapsed);
        std::string line = "offline: away ";
        line += std::to_string(elapsed);
        line += " s, offering ";
        line += NumberUtility::ToUnitString(parameter.earning);
        engine::Log::Info(line);
        UIUtility::OpenFormInQueue(FormType::OfflineEarningsForm, parameter);
    }
    // Set for a too short absence as well, so later calls do nothing until focus is lost again.
    isOfflineRewardChecked = true;
}

}  // namespace game
