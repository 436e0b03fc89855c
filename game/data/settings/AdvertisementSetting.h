#pragma once

#include <string>

namespace game {

// Keys of the ad mediation service and its ad units per platform. They identify the game to the
// service; they are not logged.
class AdvertisementSetting {
public:
    const std::string& Key() const { return key; }
    const std::string& RewardKey() const { return IsIos() ? iosRewardKey : androidRewardKey; }
    const std::string& BannerKey() const { return IsIos() ? iosBannerKey : androidBannerKey; }

    std::string key;
    std::string androidRewardKey;
    std::string androidBannerKey;
    std::string iosRewardKey;
    std::string iosBannerKey;

private:
    static bool IsIos();
};

}  // namespace game
