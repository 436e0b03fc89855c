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

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("key", key);
        b.Bind("androidRewardKey", androidRewardKey);
        b.Bind("androidBannerKey", androidBannerKey);
        b.Bind("iosRewardKey", iosRewardKey);
        b.Bind("iosBannerKey", iosBannerKey);
    }

private:
    static bool IsIos();
};

}  // namespace game
