/*
 * Ties the type names used in prefab data to the classes that are attached for them, so a name
 * changed here must change in the prefabs too.
 */
#include "game/garage/rewards/RewardPrefabTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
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
    // The wheel is registered by hand because it also reads settings from its JSON. Each read is
    // given the field's present value and the bounds 0 and INT_MAX, so the defaults stay in
    // LuckyWheelForm and are not repeated here.
    engine::PrefabComponents::Register("LuckyWheelForm", [](engine::Node& n, const nlohmann::json& j) {
        auto& f = n.Attach<LuckyWheelForm>(n);
        f.giftBoxAmount = engine::JsonValues::Integer(j, "giftBoxAmount", f.giftBoxAmount, 0, INT_MAX);
        f.diamondRewardCounts =
            engine::JsonValues::Integers(j, "diamondRewardCounts", f.diamondRewardCounts, 0, INT_MAX);
        f.firstPlayRewardIndex =
            engine::JsonValues::Integer(j, "firstPlayRewardIndex", f.firstPlayRewardIndex, 0, INT_MAX);
    });
    ServicesPrefabRegistry::RegisterAll();
}

}  // namespace game
