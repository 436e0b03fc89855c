/*
 * Runs the garage's timed boost, which merges pairs of equal cars by itself. A click pays with an
 * advertisement or diamonds and leads to Start, which sets the remaining time; OnUpdate then
 * counts it down, merges at intervals and stores the rest, so that OnOpen can resume it later.
 * While no boost runs, the button shows its offer instead. OnInit must come first, because the
 * other steps use the nodes it finds without checking them again.
 */
#include "game/garage/automerge/AutoMergeButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/MergeController.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

// Shared by the report of an offer and the advertisement itself, so both go under the same
// placement.
constexpr const char* kPlacement = "AutoMerge";

// The forms that stay open over the garage and do not count as a window (the guide's form stays
// once shown; a guidance in progress holds the grid itself).
bool IsBackdrop(int formType) {
    return formType == FormType::CarMergeMainForm || formType == FormType::TipForm ||
           formType == FormType::BlackForm || formType == FormType::AirDropGiftBoxForm ||
           formType == FormType::GuideForm;
}

float Duration() {
    const float d = SettingUtility::GameSetting().autoMergeDuration;
    // Written as a negation so that NaN is refused too; a plain test for zero or less would let it
    // through.
    if (!(d > 0)) throw GameLogicException("GameSetting autoMergeDuration must be above 0");
    return d;
}

}  // namespace

void AutoMergeButton::OnInit() {
    engine::Node& root = GetNode();
    button = &RequireComponent<engine::Button>(root, "", "AutoMergeButton");
    timerRoot = root.Find("Timer");
    auto* timer = timerRoot ? timerRoot->Find("Text") : nullptr;
    timerText = timer ? timer->Get<engine::Text>() : nullptr;
    adIcon = root.Find("Ad");
    priceRoot = root.Find("Price");
    auto* price = priceRoot ? priceRoot->Find("Text") : nullptr;
    priceText = price ? price->Get<engine::Text>() : nullptr;
    // Checking the two texts also covers their parents, since a text is only found through a Timer
    // or Price node that exists.
    if (!timerText || !adIcon || !priceText)
        throw GameLogicException("AutoMergeButton: needs Timer/Text, Ad and Price/Text under " + root.Name());
    button->AddClickListener([this] { OnClicked(); });
}

void AutoMergeButton::OnOpen() {
    GameDataSystem* data = GameDataSystem::Get();
    // A bad setting is refused when a boost starts; the garage still opens.
    const float longest = std::max(0.0f, SettingUtility::GameSetting().autoMergeDuration);
    // Time saved under a longer setting is cut to the present one: 500 saved seconds become 300 if
    // the duration is now 300.
    remainedSeconds = data ? std::clamp(data->Data().autoMergeRemainedSeconds, 0.0f, longest) : 0;
    // NaN passes through a clamp unchanged, as each comparison with it is false.
    if (std::isnan(remainedSeconds)) remainedSeconds = 0;
    mergeTimer = 0;
    ShowState();
}

bool AutoMergeButton::IsPaused() const {
    // Relies on form types being numbered from 1 to Count without gaps. A new form pauses the
    // boost unless it is added to IsBackdrop.
    for (int type = 1; type <= FormType::Count; ++type)
        if (!IsBackdrop(type) && UIUtility::IsFormOpenedOrOpening(type)) return true;
    return false;
}

void AutoMergeButton::OnClicked() {
    // A click during a boost is ignored, so nobody pays twice and time does not add up.
    if (IsActive()) return;
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    GarageFeedback::PlayButtonClick();
    if (GarageAds::CanShowReward()) {
        // The boost begins only when the callback reports success, and no diamonds are taken on
        // this path.
        GarageAds::ShowReward(kPlacement, [this](bool ok) {
            if (ok) Start();
        });
        return;
    }
    // A negative price counts as free; otherwise subtracting it would hand out diamonds.
    const int cost = std::max(0, SettingUtility::GameSetting().autoMergeDiamondCost);
    if (data->DiamondCount() < cost) {
        UIUtility::ShowPopUpTip("LEVEL UP TO EARN DIAMONDS");
        GarageFeedback::PlayMainSound(2);
        return;
    }
    data->IncreaseDiamond(-cost);
    Start();
}

bool AutoMergeButton::Start() {
    if (IsActive()) return false;
    remainedSeconds = Duration();
    // At zero the timer is already due, so the first update that is not paused merges at once
    // instead of waiting an interval.
    mergeTimer = 0;
    // Paid for: the boost and its price reach the file together.
    Store(true);
    engine::Log::Info("auto-merge: on for " + std::to_string(static_cast<int>(remainedSeconds)) + " s");
    ShowState();
    return true;
}

void AutoMergeButton::Store(bool now) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    data->EditData().autoMergeRemainedSeconds = remainedSeconds;
    if (now)
        data->SaveDataImmediate();
    else
        data->SaveData();
}

void AutoMergeButton::OnUpdate(float, float realElapseSeconds) {
    // The offer is refreshed on idle frames because an advertisement can become ready, or stop
    // being so, while the garage is open.
    if (!IsActive()) {
        ShowOffer();
        return;
    }
    // Leaving before the subtraction freezes the boost and the merge timer alike, so an open
    // window costs the player no time.
    if (IsPaused()) return;
    remainedSeconds = std::max(0.0f, remainedSeconds - realElapseSeconds);
    mergeTimer -= realElapseSeconds;
    if (mergeTimer <= 0) {
        // The timer is set anew rather than topped up, so one update merges at most once: with an
        // interval of 1, a frame of 3 seconds gives one merge, not three. The floor of 0.1 stops a
        // zero or negative setting from merging on every frame.
        mergeTimer = std::max(0.1f, SettingUtility::GameSetting().autoMergeInterval);
        MergeOnce();
    }
    // The record always holds the time left (a focus loss writes it); the file gets it now and
    // then, and at the end.
    if (GameDataSystem* data = GameDataSystem::Get())
        data->EditData().autoMergeRemainedSeconds = remainedSeconds;
    storeTimer += realElapseSeconds;
    // The first condition saves the moment time runs out, and just once, since the next update
    // returns at the top.
    if (!IsActive() || storeTimer >= 5) {
        storeTimer = 0;
        Store(false);
    }
    ShowState();
}

bool AutoMergeButton::FindPair(const MergeController& grid, CarMergeSlot*& source, CarMergeSlot*& target) {
    // With an empty table the top level is 0, so a car of level 0 or above is skipped and no pair
    // is found.
    const int top = VehicleTable::valueList.empty() ? 0 : VehicleTable::MaximumVehicleLevel();
    source = target = nullptr;
    const auto& slots = grid.AllSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        CarMergeSlot* a = slots[i];
        if (a->Status() != CarMergeSlotStatus::Car || a->CarLevel() >= top) continue;
        for (size_t k = i + 1; k < slots.size(); ++k) {
            CarMergeSlot* b = slots[k];
            if (b->Status() != CarMergeSlotStatus::Car || b->CarLevel() != a->CarLevel()) continue;
            // The lowest level wins, and the strict comparison keeps the earliest pair on a tie.
            // For slots holding 3, 2, 3, 2 the first pass picks slots 0 and 2, then the second
            // replaces them with 1 as target and 3 as source. The earlier slot is always the
            // target.
            if (!target || a->CarLevel() < target->CarLevel()) {
                target = a;
                source = b;
            }
            // Further partners would have the same level and could not improve the choice.
            break;
        }
    }
    return target != nullptr;
}

void AutoMergeButton::MergeOnce() {
    auto* garage = dynamic_cast<CarMergeMainForm*>(Form());
    if (!garage) return;
    MergeController& grid = garage->GetMergeController();
    // The player's own drag, or a guide that holds the grid, comes first.
    if (grid.IsDragging() || !grid.AllowChangeCarSlot) return;
    CarMergeSlot* source = nullptr;
    CarMergeSlot* target = nullptr;
    if (!FindPair(grid, source, target)) return;
    // The rules of a drop: the source empties, the target plays the merge and stores its result.
    source->Clear();
    target->MergeToUpgrade();
    GameDataUtility::SaveGame();
}

void AutoMergeButton::ShowOffer() {
    // An advertisement when one is ready, else the diamond price.
    const bool ad = GarageAds::CanShowReward();
    // Must run before the icon is switched on: the report goes out only when it changes from
    // hidden to shown, not on each idle frame. A boost hides the icon, so the offer after it is
    // reported again.
    if (ad && !adIcon->ActiveSelf()) GarageAds::ReportOffer(kPlacement);
    adIcon->SetActive(ad);
    priceRoot->SetActive(!ad);
}

void AutoMergeButton::ShowState() {
    const bool active = IsActive();
    timerRoot->SetActive(active);
    if (active) {
        // Rounding up keeps 0:00 from showing while time remains: 0.4 seconds reads 0:01, and
        // 125.2 reads 2:06.
        const int s = static_cast<int>(std::ceil(remainedSeconds));
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
        timerText->SetText(text);
        adIcon->SetActive(false);
        priceRoot->SetActive(false);
    } else {
        ShowOffer();
    }
    // Uses the same floor of 0 as the charge in OnClicked, so the price shown is the price taken.
    priceText->SetText(
        NumberUtility::ToUnitString(std::max(0, SettingUtility::GameSetting().autoMergeDiamondCost)));
}

}  // namespace game
