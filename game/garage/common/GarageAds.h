#pragma once

#include <functional>
#include <string>

namespace game {

// The garage's door to rewarded advertisements: asks the advertising system and sends the
// click, play and close reports of the placement. Without the system no advertisement is ever
// ready and a show calls back false at once.
class GarageAds {
public:
    static bool CanShowReward();
    // Reports the offer shown (the window or row that offers an advertisement opened).
    static void ReportOffer(const std::string& placement);
    // The tap: reports the click, and when an advertisement is ready, the play, the show and
    // the close. onComplete(false) when none was ready or it ended without the reward.
    static void ShowReward(const std::string& placement, std::function<void(bool isSuccess)> onComplete);
};

}  // namespace game
