#include "game/garage/rewards/RewardPrefabTypes.h"

#include <nlohmann/json.hpp>

#include "engine/scene/PrefabComponents.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/services/ads/RewardAdButtonInteractUpdater.h"

namespace game {

void RegisterRewardPrefabTypes() {
    UIPrefabRegistry::Register<AirDropGiftBoxForm>("AirDropGiftBoxForm");
    engine::PrefabComponents::Register("RewardAdButtonInteractUpdater", [](engine::Node& n, const nlohmann::json& j) {
        auto& u = n.Attach<RewardAdButtonInteractUpdater>(n);
        u.checkInterval = j.value("checkInterval", u.checkInterval);
        u.shakeWhenRewardAdReady = j.value("shakeWhenRewardAdReady", u.shakeWhenRewardAdReady);
    });
}

}  // namespace game
