/*
 * Simulates an ad service with flags and countdown timers that only move when Update is called. A
 * load request starts a timer, and its end makes the ad ready or reports a failure. ShowRewarded
 * uses up the ready ad, and Finish ends the show, either at once or when the presenter calls back.
 * Ad unit ids are ignored, so there is one rewarded slot and one banner.
 */
#include "engine/platform/LocalAdMediation.h"

#include "engine/core/Log.h"

namespace engine {

LocalAdMediation::LocalAdMediation() : settings(Settings{}) {}

bool LocalAdMediation::ParseBehaviour(const std::string& text, Behaviour& out) {
    if (text == "normal")
        out = Behaviour::Normal;
    else if (text == "never-ready")
        out = Behaviour::NeverReady;
    else if (text == "fail")
        out = Behaviour::FailToShow;
    else if (text == "close-early")
        out = Behaviour::CloseEarly;
    else
        return false;
    return true;
}

void LocalAdMediation::Initialize(const std::string& /*accountKey*/) {
    // The real service answers later; so does the stand-in, at the next update.
    if (!initialized) initializePending = true;
}

void LocalAdMediation::LoadRewarded(const std::string& /*adUnit*/) {
    // A request while an ad is ready or loading neither restarts the timer nor counts.
    if (rewardedReady || rewardedLoadTimer >= 0) return;
    ++rewardedLoadRequests;
    rewardedLoadTimer = settings.loadSeconds;
}

bool LocalAdMediation::IsRewardedReady(const std::string& /*adUnit*/) const {
    return rewardedReady && !showing;
}

void LocalAdMediation::ShowRewarded(const std::string& /*adUnit*/) {
    if (!rewardedReady || showing || settings.behaviour == Behaviour::FailToShow) {
        // A failed attempt drops a loaded ad too, so LoadRewarded must be called again before the
        // next try.
        rewardedReady = false;
        Call(GetCallbacks().onRewardFailedToDisplay);
        return;
    }
    rewardedReady = false;
    showing = true;
    ++rewardedShows;
    Call(GetCallbacks().onRewardDisplayed);
    const bool closeEarly = settings.behaviour == Behaviour::CloseEarly;
    if (!presenter) {
        // With no presenter, the displayed, received and hidden callbacks all run inside this one
        // call.
        Finish(!closeEarly);
        return;
    }
    presenter->Show(settings.adSeconds, closeEarly, [this](bool watched) { Finish(watched); });
}

void LocalAdMediation::Finish(bool watched) {
    // Ignores a repeated call after the show has ended, so the reward is not given again.
    if (!showing) return;
    showing = false;
    if (watched) Call(GetCallbacks().onRewardReceived);
    Call(GetCallbacks().onRewardHidden);
}

void LocalAdMediation::CreateBanner(const std::string& /*adUnit*/) {
    if (bannerLoaded || bannerLoadTimer >= 0) return;
    bannerLoadTimer = settings.loadSeconds;
}

void LocalAdMediation::ShowBanner(const std::string& /*adUnit*/) {
    if (!bannerLoaded || bannerShown) return;
    bannerShown = true;
    if (presenter) presenter->ShowBanner();
    Log::Info("ads: banner shown");
}

void LocalAdMediation::Update(float realDeltaTime) {
    if (presenter) presenter->Update(realDeltaTime);
    if (initializePending) {
        initializePending = false;
        initialized = true;
        Call(GetCallbacks().onInitialized);
    }
    if (rewardedLoadTimer >= 0) {
        rewardedLoadTimer -= realDeltaTime;
        // Zero still counts as loading: 1.5 s with steps of 0.5 goes 1.0, 0.5, 0.0, -0.5 and
        // completes on the fourth update. The timer is then negative, so a callback may request
        // the next load.
        if (rewardedLoadTimer < 0) {
            if (settings.behaviour == Behaviour::NeverReady) {
                Call(GetCallbacks().onRewardLoadFailed);
            } else {
                rewardedReady = true;
                Call(GetCallbacks().onRewardLoaded);
            }
        }
    }
    if (bannerLoadTimer >= 0) {
        bannerLoadTimer -= realDeltaTime;
        if (bannerLoadTimer < 0) {
            if (settings.behaviour == Behaviour::NeverReady) {
                Call(GetCallbacks().onBannerLoadFailed);
            } else {
                bannerLoaded = true;
                Call(GetCallbacks().onBannerLoaded);
            }
        }
    }
}

}  // namespace engine
