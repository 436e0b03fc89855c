/*
 * Works out the wait once, from the saved time of the last collection, and then counts it down in
 * memory frame by frame. TryGetDiamond pays out, restarts the wait and saves, and the system
 * removes itself when the allowed number of collections is used up.
 */
#include "game/garage/rewards/FreeDiamondSystem.h"

#include "engine/core/Engine.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/SaveLimits.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

FreeDiamondSystem* FreeDiamondSystem::Get() {
    return SystemEntry::Get<FreeDiamondSystem>(SystemID::FreeDiamondSystem);
}

double FreeDiamondSystem::Now() const {
    return clock ? clock() : static_cast<double>(CommonUtility::NowUtcTimeStamp());
}

void FreeDiamondSystem::OnAdd() {
    auto* data = GameDataSystem::Get();
    if (!data || !CheckIfThereIsFreeDiamondCanGet()) return;
    const auto& setting = SettingUtility::GameSetting();
    // With the last collection at 1000, an interval of 600 and a clock of 1200, 400 seconds
    // remain; a result of zero or less means collectable now. Now() makes the subtraction a
    // double, and only the small difference becomes a float, which could not hold present Unix
    // times to the second.
    nextFreeDiamondsCountDownSeconds = static_cast<float>(data->LastFreeDiamondRewardGainUtcTime() +
                                                          setting.freeDiamondIntervalSeconds - Now());
}

void FreeDiamondSystem::OnUpdate(float /*deltaTime*/) {
    // Real time: slow motion in a race does not hold the timer back.
    if (nextFreeDiamondsCountDownSeconds > 0 && engine::Engine::Exists())
        nextFreeDiamondsCountDownSeconds -= engine::Engine::Current().GetTime().UnscaledDeltaTime();
}

// More than a query: when the answer is no, the system is also removed.
bool FreeDiamondSystem::CheckIfThereIsFreeDiamondCanGet() {
    auto* data = GameDataSystem::Get();
    if (data && data->FreeDiamondGetTimes() < SettingUtility::GameSetting().freeDiamondTotalGetCount)
        return true;
    RemoveSelf();
    return false;
}

bool FreeDiamondSystem::TryGetDiamond() {
    auto* data = GameDataSystem::Get();
    if (!data || nextFreeDiamondsCountDownSeconds > 0) return false;
    const auto& setting = SettingUtility::GameSetting();
    data->SetLastFreeDiamondRewardGainUtcTime(Now());
    nextFreeDiamondsCountDownSeconds = static_cast<float>(setting.freeDiamondIntervalSeconds);
    data->SetFreeDiamondGetTimes(SaveLimits::Increment(data->FreeDiamondGetTimes()));
    // The collection and its diamonds reach the file together.
    data->IncreaseDiamond(setting.freeDiamondRewardCount);
    data->SaveDataImmediate();
    // Comes last because it may remove this system; by then the payment is saved.
    CheckIfThereIsFreeDiamondCanGet();
    return true;
}

}  // namespace game
