#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"
#include "game/services/ads/AdLoader.h"

namespace engine {
class AdMediation;
}

namespace game {

// The one system that talks to the ad mediation service: keeps a rewarded ad and the banner
// loaded, answers whether a rewarded ad can be shown, shows it with input blocked and reports
// the outcome. Every ShowReward ends in exactly one call of its callback: true once the reward
// is earned, false for every other end (no ad ready, failed to display, closed early).
class AdvertisementSystem final : public SystemBase {
public:
    explicit AdvertisementSystem(std::unique_ptr<engine::AdMediation> mediation);
    ~AdvertisementSystem() override;

    static AdvertisementSystem* Get();

    int ID() const override { return SystemID::AdvertisementSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;

    bool CanShowReward() const;
    void ShowReward(std::function<void(bool)> onComplete);

    engine::AdMediation& Mediation() const { return *mediation; }
    const AdLoader& RewardAdLoader() const { return rewardAdLoader; }
    const AdLoader& BannerAdLoader() const { return bannerAdLoader; }
    bool IsShowing() const { return static_cast<bool>(onRewardAdPlayComplete); }
    bool IsMuted() const { return muted; }
    // Whether a show silences the game (on iOS, and whenever the ad plays sound of its own).
    void SetMuteWhileShowing(bool value) { muteWhileShowing = value; }

private:
    void OnInitialized();
    void OnRewardDisplayed();
    void OnRewardReceived();
    void OnRewardHidden();
    void OnRewardFailedToDisplay();
    void Complete(bool success);
    void EnableBlock(bool isEnable);
    void Mute();
    void Unmute();

    std::unique_ptr<engine::AdMediation> mediation;
    std::string rewardKey, bannerKey;
    AdLoader rewardAdLoader, bannerAdLoader;
    std::function<void(bool)> onRewardAdPlayComplete;
    bool muteWhileShowing = false;
    bool muted = false;
};

}  // namespace game
