#include "game/data/settings/GameSetting.h"

#include <algorithm>
#include <string>

#include "game/runtime/systems/GameLogicException.h"

namespace game {

glm::vec4 GameSetting::GetComboFirePathColor(int combo) const {
    for (const auto& config : firePathColorConfigs)
        if (config.combo >= combo) return config.color;
    throw GameLogicException("无法找到合适的火焰路径颜色. combo: " + std::to_string(combo));
}

int GameSetting::GetComboCoinRewardMultiplier(int combo) const {
    // Compared before subtracting, so the lowest int cannot wrap around.
    if (combo < 1 || static_cast<size_t>(combo) > comboCoinRewardMultipliers.size()) return 1;
    return comboCoinRewardMultipliers[static_cast<size_t>(combo) - 1];
}

int GameSetting::GetAirDropRewardCarLevel(int maxUnlockCarLevel) const {
    if (airDropRewardCarLevelConfigs.empty())
        throw GameLogicException("GameSetting 没有添加空投车辆等级配置");
    // Past the last target the last entry still applies: a reward already paid for with an ad
    // must never end in an error.
    const AirDropRewardCarLevelConfig* fit = &airDropRewardCarLevelConfigs.back();
    for (const auto& config : airDropRewardCarLevelConfigs) {
        if (config.targetMaxUnlockCarLevel >= maxUnlockCarLevel) {
            fit = &config;
            break;
        }
    }
    const int level = std::max(airDropCarRewardMinLevel, maxUnlockCarLevel - fit->levelLowerThanTargetLevel);
    return std::max(1, std::min(level, maxUnlockCarLevel));
}

}  // namespace game
