/*
 * Gives the race screens one place to ask for match data, reward ads, vibration, sounds and ad
 * reports. Only the reward ad calls reach another system here; the data queries answer with an
 * empty optional, which callers must handle.
 */
#include "game/race_flow/RaceFlowLinks.h"

#include "game/services/ads/AdvertisementSystem.h"

namespace game {

std::optional<RaceFlowLinks::Places> RaceFlowLinks::MatchPlaces() { return std::nullopt; }

std::optional<BigInteger> RaceFlowLinks::AccumulateCoinInRace() { return std::nullopt; }

std::optional<RaceFlowLinks::NameAndRegion> RaceFlowLinks::CarNameAndRegionOf(const CarEntity*) {
    return std::nullopt;
}

bool RaceFlowLinks::CanShowRewardAd() {
    auto* ads = AdvertisementSystem::Get();
    return ads && ads->CanShowReward();
}

bool RaceFlowLinks::ShowRewardAd(std::function<void(bool)> onComplete) {
    auto* ads = AdvertisementSystem::Get();
    if (!ads) return false;
    // True means only that the request was handed over; without an ad system onComplete is dropped
    // uncalled.
    ads->ShowReward(std::move(onComplete));
    return true;
}

void RaceFlowLinks::WeakVibrate() {}
void RaceFlowLinks::PlayCommonSound(int) {}

void RaceFlowLinks::ReportRewardAdShow(const char*) {}
void RaceFlowLinks::ReportRewardAdClick(const char*) {}
void RaceFlowLinks::ReportRewardAdClose(const char*) {}

}  // namespace game
