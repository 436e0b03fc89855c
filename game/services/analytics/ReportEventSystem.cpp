/*
 * Turns game moments into named analytics events. Each public report method picks an event name
 * and its own parameters and hands them to Report, which puts the common parameters in front and
 * tracks the same list on both clients. The common values are read afresh from the save data,
 * device info and idle earning at every report, so GameDataSystem must be registered before
 * anything is reported.
 */
#include "game/services/analytics/ReportEventSystem.h"

// GCC 12 misreads the big number's text conversion as an overlapping copy.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "engine/platform/DeviceInfo.h"
#include "game/data/numbers/BigInteger.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/IdleEarningAnswer.h"
#include "game/services/analytics/ReportNames.h"

namespace game {
namespace {

// Guards the name tables of the two guide reports: 1 to 3 pass, while 0 or 4 throws with the index
// in the message.
void CheckGuideIndex(int index) {
    if (index >= 1 && index <= 3) return;
    std::string message = "新手引导打点 只支持报告步骤1/2/3. guideReportIndex: ";
    message += std::to_string(index);
    throw GameLogicException(message);
}

std::string DecimalText(const BigInteger& value) { return value.str(); }

}  // namespace

ReportEventSystem* ReportEventSystem::Get() {
    return SystemEntry::Get<ReportEventSystem>(SystemID::ReportEventSystem);
}

ReportEventSystem::Parameters ReportEventSystem::CommonParameters() const {
    const auto* data = GameDataSystem::Get();
    // Without save data no report can be built, so the exception passes through Report to whoever
    // reported the event.
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    Parameters p;
    p.emplace_back(ReportParameterName::TotalGameTime, std::to_string(data->TotalGameTime()));
    p.emplace_back(ReportParameterName::DeviceId, engine::DeviceInfo::DeviceId());
    p.emplace_back(ReportParameterName::Version, engine::DeviceInfo::kVersion);
    p.emplace_back(ReportParameterName::TotalCoinCountInHistory,
                   DecimalText(data->TotalCoinCountInHistory()));
    // The entry is left out, not sent as zero, while the earning system isn't registered. The
    // division drops the remainder: an amount of 10 is reported as 3, and 2 as 0.
    if (const auto* idle = SystemEntry::Get<IdleEarningAnswer>(SystemID::IdleCoinEarningSystem))
        p.emplace_back(ReportParameterName::CoinIdleEarningPerSeconds,
                       DecimalText(idle->CurrentCoinEarningAmount() / 3));
    return p;
}

// The common parameters are gathered before the clients are looked at, so missing save data throws
// even with no client. The event's own entries follow the common ones without a check for repeated
// names. A missing client is skipped and the other still gets the event.
void ReportEventSystem::Report(const char* eventName, Parameters extra) {
    Parameters parameters = CommonParameters();
    for (auto& entry : extra) parameters.push_back(std::move(entry));
    if (auto* attribution = AnalyticsServices::Attribution()) attribution->Track(eventName, parameters);
    if (auto* appEvents = AnalyticsServices::AppEvents()) appEvents->Track(eventName, parameters);
}

void ReportEventSystem::ReportGameLaunch() {
    const auto* data = GameDataSystem::Get();
    // The launch must already be counted in the save data: at a count of 1 both sign-in and login
    // go out, from 2 on only login.
    if (data && data->GameLaunchTimes() == 1) Report(ReportEventName::SignIn);
    Report(ReportEventName::Login);
}

void ReportEventSystem::ReportRaceStart(int level) {
    Report(ReportEventName::RaceStart, {{ReportParameterName::Level, std::to_string(level)}});
}

// The reward is sent as the text it came in, with no conversion here.
void ReportEventSystem::ReportRaceComplete(int level, const std::string& coinReward, int crashCarTimes) {
    Report(ReportEventName::RaceVictory,
           {{ReportParameterName::Level, std::to_string(level)},
            {ReportParameterName::Reward, coinReward},
            {ReportParameterName::CrashCarTimes, std::to_string(crashCarTimes)}});
}

void ReportEventSystem::ReportPlayerLevelUp(int playerLevel) {
    Report(ReportEventName::LevelUp, {{ReportParameterName::Level, std::to_string(playerLevel)}});
}

// The Level parameter holds the car's level here, but the race's or the player's in other reports;
// the event name tells them apart.
void ReportEventSystem::ReportCarUnlocked(int carLevel) {
    Report(ReportEventName::CarUnlock, {{ReportParameterName::Level, std::to_string(carLevel)}});
}

void ReportEventSystem::ReportGuideEventStart(int index) {
    // Must come before the lookup, as index - 1 is used unchecked: 1 reads entry 0 and 3 reads
    // entry 2.
    CheckGuideIndex(index);
    static constexpr const char* kNames[] = {ReportEventName::StartFirstGuide,
                                             ReportEventName::StartSecondGuide,
                                             ReportEventName::StartThirdGuide};
    Report(kNames[index - 1]);
}

void ReportEventSystem::ReportGuideEventComplete(int index) {
    CheckGuideIndex(index);
    // Kept in the same step order as the start names, so one index gives the matching start and
    // complete events.
    static constexpr const char* kNames[] = {ReportEventName::CompleteFirstGuide,
                                             ReportEventName::CompleteSecondGuide,
                                             ReportEventName::CompleteThirdGuide};
    Report(kNames[index - 1]);
}

// Reward holds the index of the prize here, whereas the race report puts coin text under the same
// parameter.
void ReportEventSystem::ReportPlayedLuckyWheel(int rewardIndex) {
    Report(ReportEventName::LuckyWheelPlayed, {{ReportParameterName::Reward, std::to_string(rewardIndex)}});
}

// The four ad reports differ only in event name. The placement text goes out as given, so a
// misspelt one would show up as a placement of its own.
void ReportEventSystem::ReportRewardAdShow(const std::string& locate) {
    Report(ReportEventName::ShowRewardAd, {{ReportParameterName::RewardAdLocate, locate}});
}
void ReportEventSystem::ReportRewardAdClick(const std::string& locate) {
    Report(ReportEventName::ClickRewardAd, {{ReportParameterName::RewardAdLocate, locate}});
}
void ReportEventSystem::ReportRewardAdPlay(const std::string& locate) {
    Report(ReportEventName::PlayRewardAd, {{ReportParameterName::RewardAdLocate, locate}});
}
void ReportEventSystem::ReportRewardAdClose(const std::string& locate) {
    Report(ReportEventName::CloseRewardAd, {{ReportParameterName::RewardAdLocate, locate}});
}

}  // namespace game
