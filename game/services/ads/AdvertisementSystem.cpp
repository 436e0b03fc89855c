/*
 * Runs rewarded and banner ads through the mediation service and tells the caller of ShowReward
 * how the show ended. OnAdd must come first: it sets the keys, loaders and callbacks. From then on
 * the service's reports drive the two AdLoaders, and OnUpdate counts down their delays and issues
 * the requests. A non-empty onRewardAdPlayComplete marks a show in progress; Complete empties it,
 * so each caller is answered once.
 */
#include "game/services/ads/AdvertisementSystem.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/platform/AdMediation.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

bool RunsOnIos() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

}  // namespace

// The mediation must not be null: OnAdd, OnUpdate and CanShowReward use it without a check.
AdvertisementSystem::AdvertisementSystem(std::unique_ptr<engine::AdMediation> mediation)
    : mediation(std::move(mediation)) {}

AdvertisementSystem::~AdvertisementSystem() = default;

AdvertisementSystem* AdvertisementSystem::Get() {
    return SystemEntry::Get<AdvertisementSystem>(SystemID::AdvertisementSystem);
}

void AdvertisementSystem::OnAdd() {
    std::string accountKey;
    if (SettingUtility::AllLoaded()) {
        const auto& setting = SettingUtility::AdvertisementSetting();
        accountKey = setting.Key();
        rewardKey = setting.RewardKey();
        bannerKey = setting.BannerKey();
    }
    muteWhileShowing = RunsOnIos() || mediation->PlaysOwnAudio();
    rewardAdLoader = AdLoader([this](int) { mediation->LoadRewarded(rewardKey); });
    bannerAdLoader = AdLoader([this](int) { mediation->CreateBanner(bannerKey); });

    engine::AdMediation::Callbacks callbacks;
    callbacks.onInitialized = [this] { OnInitialized(); };
    callbacks.onBannerLoaded = [this] {
        bannerAdLoader.OnLoadSuccess();
        mediation->ShowBanner(bannerKey);
    };
    callbacks.onBannerLoadFailed = [this] {
        // The failure is counted before TryLoad, which derives the delay from the count. The first
        // failure in a row waits 4 seconds, then 8, 16 and 32, and from the fifth on 64.
        bannerAdLoader.OnLoadFailure();
        bannerAdLoader.TryLoad();
    };
    callbacks.onRewardLoaded = [this] { rewardAdLoader.OnLoadSuccess(); };
    callbacks.onRewardLoadFailed = [this] {
        rewardAdLoader.OnLoadFailure();
        rewardAdLoader.TryLoad();
    };
    callbacks.onRewardFailedToDisplay = [this] { OnRewardFailedToDisplay(); };
    callbacks.onRewardDisplayed = [this] { OnRewardDisplayed(); };
    callbacks.onRewardClicked = [this] { OnRewardDisplayed(); };
    callbacks.onRewardHidden = [this] { OnRewardHidden(); };
    callbacks.onRewardReceived = [this] { OnRewardReceived(); };
    // Set before Initialize, so that a report raised during initialisation is not missed.
    mediation->SetCallbacks(std::move(callbacks));
    mediation->Initialize(accountKey);
}

void AdvertisementSystem::OnRemove() {
    // A show still running ends for its caller; the service hears nothing more from us.
    mediation->SetCallbacks({});
    if (onRewardAdPlayComplete) Complete(false);
    SystemBase::OnRemove();
}

void AdvertisementSystem::OnInitialized() {
    // With no failures counted yet, both first requests go out after about 2 seconds, not at once.
    rewardAdLoader.TryLoad();
    bannerAdLoader.TryLoad();
}

void AdvertisementSystem::OnUpdate(float /*deltaTime*/) {
    // Ads keep real time: slow motion in a race must not slow the retries.
    const float real = engine::Engine::Exists() ? engine::Engine::Current().GetTime().UnscaledDeltaTime() : 0;
    mediation->Update(real);
    rewardAdLoader.Update(real);
    bannerAdLoader.Update(real);
}

bool AdvertisementSystem::CanShowReward() const { return mediation->IsRewardedReady(rewardKey); }

void AdvertisementSystem::ShowReward(std::function<void(bool)> onComplete) {
    if (onRewardAdPlayComplete || !CanShowReward()) {
        // Nothing to show (or one is on screen): the caller still hears how it ended.
        engine::Log::Info("ads: no rewarded ad ready");
        if (onComplete) onComplete(false);
        return;
    }
    // An empty callback is replaced by one that does nothing, because an empty member would mean
    // that no show is running.
    onRewardAdPlayComplete = onComplete ? std::move(onComplete) : [](bool) {};
    // Sound and input are blocked before the show starts, so that a report raised during
    // ShowRewarded finds them set and can undo them.
    Mute();
    EnableBlock(true);
    mediation->ShowRewarded(rewardKey);
}

// Runs for clicks too. TryLoad restarts the countdown instead of adding a request, so several
// calls within the delay lead to one load.
void AdvertisementSystem::OnRewardDisplayed() { rewardAdLoader.TryLoad(); }

void AdvertisementSystem::OnRewardReceived() {
    // Listeners hear of the watched ad before the caller's callback runs.
    engine::Engine::Current().Events().FireNow(this, OnRewardAdWatchedEventArgs::Create());
    rewardAdLoader.TryLoad();
    EnableBlock(false);
    Complete(true);
}

void AdvertisementSystem::OnRewardHidden() {
    rewardAdLoader.TryLoad();
    EnableBlock(false);
    // After a received reward the callback is already gone, so the hidden report does not turn
    // that success into a failure.
    if (onRewardAdPlayComplete) Complete(false);
    // For a rewarded show the sound comes back here, since Complete(true) leaves it off while the
    // ad may still be on screen.
    Unmute();
}

void AdvertisementSystem::OnRewardFailedToDisplay() {
    // Counted like a failed load, so the next request waits longer.
    rewardAdLoader.OnLoadFailure();
    rewardAdLoader.TryLoad();
    EnableBlock(false);
    if (onRewardAdPlayComplete) Complete(false);
    // The sound went off for this show; it must come back though the ad never appeared.
    Unmute();
}

void AdvertisementSystem::Complete(bool success) {
    auto callback = std::move(onRewardAdPlayComplete);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This
    // happens before the call, which lets the callback start another show.
    onRewardAdPlayComplete = nullptr;
    if (!success) Unmute();
    if (callback) callback(success);
}

void AdvertisementSystem::EnableBlock(bool isEnable) {
    if (auto* black = UIUtility::GetForm<BlackForm>(FormType::BlackForm)) black->EnableBlock(isEnable);
}

void AdvertisementSystem::Mute() {
    if (!muteWhileShowing) return;
    if (auto* audio = engine::AudioModule::Current()) audio->SetMasterVolume(0);
    muted = true;
}

// Does nothing unless Mute ran before. The volume returns only if the player's sound setting is
// on; without save data it counts as on.
void AdvertisementSystem::Unmute() {
    if (!muted) return;
    muted = false;
    const auto* data = GameDataSystem::Get();
    if (auto* audio = engine::AudioModule::Current(); audio && (!data || data->SoundEnable()))
        audio->SetMasterVolume(1);
}

}  // namespace game
