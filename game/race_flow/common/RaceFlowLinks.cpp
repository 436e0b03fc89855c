/*
 * Answers the race screens by looking up the responsible system anew on each call and passing the
 * question on. It keeps no state and no pointers, so a system may come or go between two calls.
 * Where a lookup finds nothing, the answer is an empty optional or false, or the call ends
 * quietly.
 */
#include "game/race_flow/common/RaceFlowLinks.h"

#include "game/race/car/CarEntity.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race_flow/common/CarNameAndRegion.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundUtility.h"
#include "game/services/audio/VibrationSystem.h"

namespace game {

std::optional<RaceFlowLinks::Places> RaceFlowLinks::MatchPlaces() {
    const MatchPlaceSystem* places = SystemEntry::Get<MatchPlaceSystem>(SystemID::MatchPlaceSystem);
    if (!places) return std::nullopt;
    // Filled by position, so the order has to follow the fields of Places: place, player count,
    // own progress, progress of the first.
    return Places{places->LocalPlayerPlace(), places->TotalPlayerCount(), places->LocalPlayerMatchProgress(),
                  places->FirstPlayerMatchProgress()};
}

std::optional<BigInteger> RaceFlowLinks::AccumulateCoinInRace() {
    const RaceMatchCoinHandleSystem* coins =
        SystemEntry::Get<RaceMatchCoinHandleSystem>(SystemID::RaceCoinHandleSystem);
    // Empty means there is no coin system, which differs from a race that has won zero coins so
    // far.
    if (!coins) return std::nullopt;
    return coins->AccumulateCoinInRace();
}

// Accepts a null car. The strings are copied, so the result outlives the car and its component.
std::optional<RaceFlowLinks::NameAndRegion> RaceFlowLinks::CarNameAndRegionOf(const CarEntity* car) {
    const auto* name =
        car ? car->GetComponent<CarNameAndRegion>(EntityComponentID::CarNameAndRegion) : nullptr;
    if (!name) return std::nullopt;
    return NameAndRegion{name->Name(), name->Region()};
}

bool RaceFlowLinks::CanShowRewardAd() {
    auto* ads = AdvertisementSystem::Get();
    return ads && ads->CanShowReward();
}

// True only means that the request was handed over; whether it succeeded comes later through the
// callback's argument. On false the callback is dropped without being called.
bool RaceFlowLinks::ShowRewardAd(std::function<void(bool)> onComplete) {
    auto* ads = AdvertisementSystem::Get();
    if (!ads) return false;
    ads->ShowReward(std::move(onComplete));
    return true;
}

void RaceFlowLinks::WeakVibrate() { VibrateUtility::WeakVibrate(); }
void RaceFlowLinks::PlayCommonSound(int soundId) { SoundUtility::PlayCommonSound(soundId); }

// The three report calls do nothing without a reporting system, so callers need no check of their
// own.
void RaceFlowLinks::ReportRewardAdShow(const char* placement) {
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdShow(placement);
}
void RaceFlowLinks::ReportRewardAdClick(const char* placement) {
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdClick(placement);
}
void RaceFlowLinks::ReportRewardAdClose(const char* placement) {
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdClose(placement);
}

}  // namespace game
