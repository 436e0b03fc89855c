#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/data/numbers/BigInteger.h"

namespace game {

class CarEntity;

// What the race screens read from the race simulation and the services, in one place: each
// answer is empty (or the call does nothing) while the system behind it is not registered.
class RaceFlowLinks {
public:
    struct Places {
        int localPlayerPlace = 0;
        int totalPlayerCount = 0;
        float localPlayerProgress = 0;  // 0..1 along the race road
        float firstPlayerProgress = 0;
    };
    static std::optional<Places> MatchPlaces();
    // The coins won in the running race.
    static std::optional<BigInteger> AccumulateCoinInRace();

    // Name and flag sprite of a computer car, when it carries them.
    struct NameAndRegion {
        std::string name;
        std::string region;
    };
    static std::optional<NameAndRegion> CarNameAndRegionOf(const CarEntity* car);

    static bool CanShowRewardAd();
    // Shows a rewarded advertisement; false when there is no advertising at all (no callback).
    static bool ShowRewardAd(std::function<void(bool isSuccess)> onComplete);

    // The device's weak vibration and the interface sounds (common sound set).
    static void WeakVibrate();
    static void PlayCommonSound(int soundId);

    // Analytics of the reward advertisement placement; nothing without the reporting system.
    static void ReportRewardAdShow(const char* placement);
    static void ReportRewardAdClick(const char* placement);
    static void ReportRewardAdClose(const char* placement);
};

}  // namespace game
