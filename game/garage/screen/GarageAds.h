#pragma once

#include <functional>
#include <string>

namespace game {

// The garage's door to rewarded advertisements. Until the advertising service is in the
// registry no advertisement is ever ready, and a show calls back false at once, so every ad
// button stays wired and simply greys out.
class GarageAds {
public:
    static bool CanShowReward();
    static void ShowReward(const std::string& placement, std::function<void(bool isSuccess)> onComplete);
};

}  // namespace game
