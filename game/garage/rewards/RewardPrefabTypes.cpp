#include "game/garage/rewards/RewardPrefabTypes.h"

#include <nlohmann/json.hpp>

#include "engine/scene/PrefabComponents.h"
#include "game/garage/lucky_wheel/LampsController.h"
#include "game/garage/lucky_wheel/LuckyWheelForm.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/garage/rewards/FreeDiamondRewardPanel.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/services/ServicesPrefabRegistry.h"

namespace game {

void RegisterRewardPrefabTypes() {
    UIPrefabRegistry::Register<AirDropGiftBoxForm>("AirDropGiftBoxForm");
    UIPrefabRegistry::Register<Lamp>("Lamp");
    UIPrefabRegistry::Register<FreeDiamondRewardPanel>("FreeDiamondRewardPanel");
    UIPrefabRegistry::Register<LampsController>("LampsController");
    engine::PrefabComponents::Register("LuckyWheelForm", [](engine::Node& n, const nlohmann::json& j) {
        auto& f = n.Attach<LuckyWheelForm>(n);
        f.giftBoxAmount = j.value("giftBoxAmount", f.giftBoxAmount);
        f.diamondRewardCounts = j.value("diamondRewardCounts", f.diamondRewardCounts);
        f.firstPlayRewardIndex = j.value("firstPlayRewardIndex", f.firstPlayRewardIndex);
    });
    ServicesPrefabRegistry::RegisterAll();
}

}  // namespace game
