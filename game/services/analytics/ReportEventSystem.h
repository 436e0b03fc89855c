#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// Every analytics report goes through here: the event name, the player's common parameters and
// the event's own, sent alike to both services.
class ReportEventSystem final : public SystemBase {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static ReportEventSystem* Get();  // null when the system is not in the registry

    int ID() const override { return SystemID::ReportEventSystem; }

    void ReportGameLaunch();
    void ReportRaceStart(int level);
    // `coinReward` is the reward's unit text.
    void ReportRaceComplete(int level, const std::string& coinReward, int crashCarTimes);
    void ReportPlayerLevelUp(int playerLevel);
    void ReportCarUnlocked(int carLevel);
    void ReportGuideEventStart(int index);
    void ReportGuideEventComplete(int index);
    void ReportPlayedLuckyWheel(int rewardIndex);
    void ReportRewardAdShow(const std::string& rewardLocate);
    void ReportRewardAdClick(const std::string& rewardLocate);
    void ReportRewardAdPlay(const std::string& rewardLocate);
    void ReportRewardAdClose(const std::string& rewardLocate);

    // The common parameters in their order; throws when the save data is missing.
    Parameters CommonParameters() const;

private:
    void Report(const char* eventName, Parameters extra = {});
};

}  // namespace game
