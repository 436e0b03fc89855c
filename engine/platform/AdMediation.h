#pragma once

#include <functional>
#include <string>

namespace engine {

// The advertising mediation service as the game sees it: initialise with the account key, load
// and show rewarded ads and a banner by ad unit id, and hear back through the callbacks. One
// adapter per platform; LocalAdMediation stands in for the service on desktop and in tests.
class AdMediation {
public:
    struct Callbacks {
        std::function<void()> onInitialized;
        std::function<void()> onBannerLoaded;
        std::function<void()> onBannerLoadFailed;
        std::function<void()> onRewardLoaded;
        std::function<void()> onRewardLoadFailed;
        std::function<void()> onRewardFailedToDisplay;
        std::function<void()> onRewardDisplayed;
        std::function<void()> onRewardClicked;
        std::function<void()> onRewardHidden;
        std::function<void()> onRewardReceived;
    };

    AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;
    virtual ~AdMediation() = default;

    void SetCallbacks(Callbacks value) { callbacks = std::move(value); }
    const Callbacks& GetCallbacks() const { return callbacks; }

    virtual void Initialize(const std::string& accountKey) = 0;
    virtual void LoadRewarded(const std::string& adUnit) = 0;
    virtual bool IsRewardedReady(const std::string& adUnit) const = 0;
    virtual void ShowRewarded(const std::string& adUnit) = 0;
    // A banner at the bottom centre of the screen.
    virtual void CreateBanner(const std::string& adUnit) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    // Real (unscaled) seconds since the last call; the service's own timers run here.
    virtual void Update(float /*realDeltaTime*/) {}
    // The ad plays sound of its own, so the game goes quiet while it shows.
    virtual bool PlaysOwnAudio() const { return false; }

protected:
    void Call(const std::function<void()>& callback) const {
        if (callback) callback();
    }

private:
    Callbacks callbacks;
};

}  // namespace engine
