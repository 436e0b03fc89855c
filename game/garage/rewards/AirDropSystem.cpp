/*
 * Runs two loops that meet only in the saved queue of extra cars. OnUpdate counts down to the next
 * parachute; a tap on it asks for a reward ad, and the ad's success callback queues the cars,
 * saves and sets the next wait. The routine started in OnAdd takes queued cars out again as slots
 * come free, so winning a car and landing it do not depend on each other's timing. The parachute
 * side stays idle until OpenFormRoutine has stored the form pointer.
 */
#include "game/garage/rewards/AirDropSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/GameEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/ads/RewardAdLocate.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {

void AirDropSystem::OnAdd() {
    nextAirDropCountDown = SettingUtility::GameSetting().airDropSpawnWhenNotClicked;
    auto& routines = engine::Engine::Current().Routines();
    openFormRoutine = routines.Start(OpenFormRoutine(), "AirDropSystem.OpenForm");
    spawnAirDropCarRoutine = routines.Start(SpawnAirDropCarOnSlotRoutine(), "AirDropSystem.SpawnAirDropCar");
    subscriptions.push_back(engine::Engine::Current().Events().Listen(this, &AirDropSystem::OnEnteringRace));
}

void AirDropSystem::OnRemove() {
    if (engine::Engine::Exists()) {
        auto& routines = engine::Engine::Current().Routines();
        routines.Stop(openFormRoutine);
        routines.Stop(spawnAirDropCarRoutine);
    }
    subscriptions.clear();
    airDropGiftBoxForm = nullptr;
    UIUtility::CloseForm(FormType::AirDropGiftBoxForm);
    SystemBase::OnRemove();
}

engine::Task<> AirDropSystem::OpenFormRoutine() {
    auto* form = co_await UIUtility::OpenFormAsync<AirDropGiftBoxForm>(FormType::AirDropGiftBoxForm);
    // The window can arrive after the system has stopped being available. It is closed again then,
    // and the pointer stays null.
    if (!Avaliable()) {
        UIUtility::CloseForm(FormType::AirDropGiftBoxForm);
        co_return;
    }
    airDropGiftBoxForm = form;
}

engine::Task<> AirDropSystem::SpawnAirDropCarOnSlotRoutine() {
    while (true) {
        co_await engine::WaitRealSeconds(kLandingInterval);
        auto* data = GameDataSystem::Get();
        int slot = -1;
        // A car leaves the queue only after a slot is found, so with a full garage it stays queued
        // and is tried again 0.2 seconds later.
        if (!data || data->Data().extraCarLevels.empty() || !data->TryFindEmptyCarSlot(slot)) continue;
        int level = 0;
        data->TryGetOutNotSpawnedAirDropRewardCarLevel(level);
        // Queue entry, slot and gift box change together, so any save holds the car once.
        data->SetSlotCarLevel(slot, level);
        data->RecordGiftBoxOnSlot(slot);
        engine::Engine::Current().Events().Fire(
            this, OnNewCarGetOnSlotEventArgs::Create(level, slot, CarSource::PurchaseInShop));
    }
}

void AirDropSystem::OnUpdate(float deltaTime) { ParachuteRefreshUpdate(deltaTime); }

void AirDropSystem::ParachuteRefreshUpdate(float deltaTime) {
    auto* data = GameDataSystem::Get();
    const auto& setting = SettingUtility::GameSetting();
    // The countdown stands still while a parachute is showing, before the form is there and below
    // the minimum player level.
    if (!airDropGiftBoxForm || airDropGiftBoxForm->IsParachuteShowing() || !data ||
        data->PlayerLevel() < setting.airDropEnableMinPlayerLevel)
        return;
    // The scene, ad and window checks come after this block, so the wait runs down wherever the
    // player is. Once it is over, the parachute appears on the first frame that passes them.
    if (nextAirDropCountDown > 0) {
        nextAirDropCountDown -= deltaTime;
        return;
    }
    auto* ads = AdvertisementSystem::Get();
    // A parachute behind a window could not be caught: it waits for the garage to show again.
    if (!CommonUtility::IsAtMergeScene() || !ads || !ads->CanShowReward() ||
        AirDropGiftBoxForm::AWindowCoversTheGarage())
        return;
    if (auto* report = ReportEventSystem::Get()) report->ReportRewardAdShow(RewardAdLocate::Parachute);
    const auto onClick = [this] { OnClickParachute(); };
    // Showing the parachute does not restart the countdown, which stays at or below zero. This
    // callback, or the ad's success, sets the next wait.
    const auto onNotClick = [this] {
        nextAirDropCountDown = SettingUtility::GameSetting().airDropSpawnWhenNotClicked;
    };
    airDropGiftBoxForm->ShowParachute(onClick, onNotClick);
}

void AirDropSystem::OnClickParachute() {
    auto* report = ReportEventSystem::Get();
    if (report) report->ReportRewardAdClick(RewardAdLocate::Parachute);
    auto* ads = AdvertisementSystem::Get();
    if (!ads || !ads->CanShowReward()) return;  // the parachute keeps falling
    if (report) report->ReportRewardAdPlay(RewardAdLocate::Parachute);
    // The lambda holds a weak pointer to a token that dies with this object, so it can tell
    // whether `this` still exists.
    std::weak_ptr<int> alive = lifetime;
    ads->ShowReward([this, alive](bool success) {
        // The token is tested before Avaliable(), because that call already uses `this`. An ad
        // that did not succeed pays nothing and leaves the countdown alone.
        if (!success || alive.expired() || !Avaliable()) return;
        if (auto* r = ReportEventSystem::Get()) r->ReportRewardAdClose(RewardAdLocate::Parachute);
        auto* data = GameDataSystem::Get();
        if (!data) return;
        const auto& setting = SettingUtility::GameSetting();
        const int level = setting.GetAirDropRewardCarLevel(data->MaxUnlockCarLevel());
        // All cars of one ad share a level, worked out once from the highest unlocked one. A count
        // of 3 queues three equal entries, which the spawn routine lands one per interval while
        // slots are free.
        for (int i = 0; i < setting.airDropCarRewardCount; ++i) data->AddExtraCarToData(level);
        // Earned with an ad: on disk before anything else can happen.
        data->SaveDataImmediate();
        if (airDropGiftBoxForm) airDropGiftBoxForm->HideParachute();
        // After the hide, which set the shorter not-clicked wait.
        nextAirDropCountDown = setting.airDropSpawnWhenHaveClicked;
    });
}

void AirDropSystem::OnEnteringRace(const OnEnteringRaceEventArgs&) {
    if (airDropGiftBoxForm) airDropGiftBoxForm->HideParachute();
}

}  // namespace game
