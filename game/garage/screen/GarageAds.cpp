/*
 * Reports that no rewarded advertisement is available and answers each show request with a failure
 * before returning.
 */
#include "game/garage/screen/GarageAds.h"

#include "engine/core/Log.h"

namespace game {

bool GarageAds::CanShowReward() { return false; }

void GarageAds::ShowReward(const std::string& placement, std::function<void(bool)> onComplete) {
    engine::Log::Info("ads: no rewarded advertisement ready for " + placement);
    if (onComplete) onComplete(false);
}

}  // namespace game
