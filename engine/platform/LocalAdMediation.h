#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AdMediation.h"

namespace engine {

// A stand-in for the mediation service: ads "load" after a delay and a shown rewarded ad plays
// through a presenter (a full-screen page with a countdown and a close button in a window) or,
// with no presenter (headless), finishes at once. The behaviour can be bent for tests and manual
// play: never ready, failing to show, or closed before the reward.
class LocalAdMediation final : public AdMediation {
public:
    enum class Behaviour { Normal, NeverReady, FailToShow, CloseEarly };

    struct Settings {
        Behaviour behaviour = Behaviour::Normal;
        float loadSeconds = 1.5f;  // from a load request to "loaded"
        float adSeconds = 5;       // length of the stand-in advertisement
    };

    // Shows one advertisement of `seconds`; calls `finished(true)` once the player watched it
    // to the end and closed it, `finished(false)` when it was closed before.
    struct Presenter {
        virtual ~Presenter() = default;
        virtual void Show(float seconds, bool closeEarly, std::function<void(bool watched)> finished) = 0;
        virtual void ShowBanner() {}
        // Real seconds since the last call, while the service runs.
        virtual void Update(float /*realDeltaTime*/) {}
    };

    LocalAdMediation();
    explicit LocalAdMediation(Settings settings) : settings(settings) {}

    // "normal", "never-ready", "fail", "close-early"; false for anything else.
    static bool ParseBehaviour(const std::string& text, Behaviour& out);

    void SetPresenter(std::unique_ptr<Presenter> value) { presenter = std::move(value); }
    Presenter* GetPresenter() const { return presenter.get(); }
    Settings& GetSettings() { return settings; }

    void Initialize(const std::string& accountKey) override;
    void LoadRewarded(const std::string& adUnit) override;
    bool IsRewardedReady(const std::string& adUnit) const override;
    void ShowRewarded(const std::string& adUnit) override;
    void CreateBanner(const std::string& adUnit) override;
    void ShowBanner(const std::string& adUnit) override;
    void Update(float realDeltaTime) override;
    bool PlaysOwnAudio() const override { return presenter != nullptr; }

    bool Initialized() const { return initialized; }
    bool BannerShown() const { return bannerShown; }
    bool Showing() const { return showing; }
    int RewardedLoadRequests() const { return rewardedLoadRequests; }
    int RewardedShows() const { return rewardedShows; }

private:
    void Finish(bool watched);

    Settings settings;
    std::unique_ptr<Presenter> presenter;
    bool initialized = false;
    bool initializePending = false;
    bool rewardedReady = false;
    float rewardedLoadTimer = -1;  // below 0: no request in flight
    float bannerLoadTimer = -1;
    bool bannerLoaded = false;
    bool bannerShown = false;
    bool showing = false;
    int rewardedLoadRequests = 0;
    int rewardedShows = 0;
};

}  // namespace engine
