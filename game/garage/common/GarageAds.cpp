/*
 * Wraps the advertising system and reports each stage of an offer under its placement name. Both
 * systems are looked up at each call and may be absent: reports are then dropped, and a show fails
 * straight away.
 */
#include "game/garage/common/GarageAds.h"

#include "engine/core/Log.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {

bool GarageAds::CanShowReward() {
    const AdvertisementSystem* ads = AdvertisementSystem::Get();
    return ads && ads->CanShowReward();
}

void GarageAds::ReportOffer(const std::string& placement) {
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdShow(placement);
}

void GarageAds::ShowReward(const std::string& placement, std::function<void(bool)> onComplete) {
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdClick(placement);
    AdvertisementSystem* ads = AdvertisementSystem::Get();
    // The click is already reported at this point, so taps without a ready advertisement are
    // counted too. The callback then runs before ShowReward returns.
    if (!ads || !ads->CanShowReward()) {
        engine::Log::Info("ads: nothing to show for " + placement);
        if (onComplete) onComplete(false);
        return;
    }
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdPlay(placement);
    ads->ShowReward([placement, onComplete = std::move(onComplete)](bool ok) {
        if (ok) {
            // The close report is sent only for an earned reward; other endings are just logged.
            if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdClose(placement);
        } else {
            engine::Log::Info("ads: " + placement + " ended without the reward");
        }
        if (onComplete) onComplete(ok);
    });
}

}  // namespace game
