/*
 * Builds the shop's rows over several frames, gives each one its offer and handles the taps on
 * them. ComputeOffers turns the save data into two level limits, and ApplyMode places each row
 * against them; both the build and every later refresh go through this pair. Purchases go to
 * GameDataUtility or, for an advertisement, straight to the save data, and a success plays the one
 * gift box that all rows share. OnInit has to run first, because the other methods use the parts
 * it binds.
 */
#include "game/garage/purchase/BuyCarForm.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonValues.h"
#include "engine/core/RoutineHost.h"
#include "engine/scene/NodeTemplate.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/purchase/BuyCarEntry.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

BuyCarForm::BuyCarForm(engine::Node& owner) : UIFormBase(owner) {}

// The build routine holds a raw pointer to this form, so it must not resume once the form is gone.
// A buildRoutine of 0 means none is pending.
BuyCarForm::~BuyCarForm() {
    if (buildRoutine && engine::Engine::Exists()) CommonUtility::StopRoutine(buildRoutine);
}

void BuyCarForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    buyCarsPanelRoot = &Bind<engine::RectTransform>("Panel");
    closeButton = &Bind<engine::Button>("Panel/CloseButton");
    carPurchaseEntriesViewRectTrans = &Bind<engine::RectTransform>("Panel/List/Viewport");
    carPurchaseEntriesParent = &Bind<engine::RectTransform>("Panel/List/Viewport/Content");
    entriesVerticalLayoutGroup = &Bind<engine::VerticalLayoutGroup>("Panel/List/Viewport/Content");
    giftBoxImage = &Bind<engine::UIImage>("Panel/GiftBox");
    closeButton->AddClickListener([this] { CloseAnim(); });
    if (entryTemplate.Empty()) throw GameLogicException("BuyCarForm: no entry template");
    // The panel's resting height, kept before any slide moves it: OnOpen slides from 0 to this
    // value and CloseAnim slides back to 0.
    windowRootOriginY = buyCarsPanelRoot->AnchoredPosition().y;

    // One row per frame: the first opening does not stall.
    auto build = [](BuyCarForm* self) -> engine::Task<> {
        // EntriesActiveUpdate needs the row height to work out which rows are in view. It comes
        // from the template, with 200 as the fallback.
        self->entryHeight = engine::JsonValues::Vector2(self->entryTemplate.Document().at("components").at(0),
                                                        "sizeDelta", {1000, 200})
                                .y;
        int maxUnlock = 0, coinMax = 0, diamondMax = 0;
        // Read once for the whole build, which takes as many frames as there are levels. Without
        // save data the level count is 0 and no rows are made.
        const bool haveData = self->ComputeOffers(maxUnlock, coinMax, diamondMax);
        const bool adReady = GarageAds::CanShowReward();
        const int cooldown = AdCarCooldownSeconds();
        const int n = haveData ? static_cast<int>(VehicleTable::valueList.size()) : 0;
        for (int level = 1; level <= n; ++level) {
            engine::Node& node = self->entryTemplate.Instantiate(self->carPurchaseEntriesParent->GetNode());
            auto row = std::make_unique<BuyCarEntry>(node);
            // The rows belong to this form, so the raw self pointer in their callbacks stays valid
            // as long as they do.
            row->SetCallback([self](BuyCarEntry& r) { self->OnClickCoinBuyButton(r); },
                             [self](BuyCarEntry& r) { self->OnClickDiamondBuyButton(r); },
                             [self](BuyCarEntry& r) { self->OnClickAdBuyButton(r); });
            row->SetCarLevel(level);
            self->ApplyMode(*row, maxUnlock, coinMax, diamondMax, adReady, cooldown);
            self->allBuyCarEntries.push_back(std::move(row));
            co_await engine::NextFrame();
        }
        self->buildRoutine = 0;
        self->built = true;
        // A purchase or an unlock may have happened while the rows were being built from the
        // earlier limits, so all of them are set again.
        self->RefreshCarPurchaseEntries();
    };
    // The form is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // while lambda captures would die with the lambda at the end of OnInit.
    buildRoutine = CommonUtility::StartRoutine(build(this));
}

// Returns false and leaves the limits untouched when there is no save data; throws when the
// highest unlocked level is not in the table.
bool BuyCarForm::ComputeOffers(int& maxUnlock, int& coinMax, int& diamondMax) const {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data) return false;
    maxUnlock = data->MaxUnlockCarLevel();
    const VehicleTable::Row* row = VehicleTable::Find(maxUnlock);
    if (!row) throw GameLogicException("VehicleTable no key: " + std::to_string(maxUnlock));
    const GameSetting& setting = SettingUtility::GameSetting();
    // With level 10 unlocked, a quick-buy level of 6 and an offset of 2, coinMax is 8. The clamp
    // keeps coin offers within the unlocked levels, and needs maxUnlock to be 0 or more.
    coinMax =
        std::clamp(row->QuickBuyCarLevel() + setting.inShopCarLevelHigherThanQuickBuyCarLevel, 0, maxUnlock);
    // Not clamped to the unlocked levels: with coinMax 8 and an offset of 3, level 11 sells for
    // diamonds even if only 10 is unlocked. ApplyMode dims such a row.
    diamondMax = coinMax + setting.inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel;
    return true;
}

int BuyCarForm::AdCarCooldownSeconds() {
    const GameDataSystem* data = GameDataSystem::Get();
    // A recorded time of 0 or less counts as no advertisement car taken yet, so there is no wait.
    if (!data || data->LastShopAdCarUtcTime() <= 0) return 0;
    const double left =
        data->LastShopAdCarUtcTime() + SettingUtility::GameSetting().shopAdCarCooldownSeconds - data->Now();
    // A clock set back never stretches the wait beyond one cool-down.
    return static_cast<int>(
        std::ceil(std::clamp(left, 0.0, double(SettingUtility::GameSetting().shopAdCarCooldownSeconds))));
}

// Tests the limits from the top down. With coinMax 8 and diamondMax 10, levels 1 to 8 sell for
// coins, 9 and 10 for diamonds, and 11 upwards are locked. Level 8 becomes the advertisement row
// when an advertisement is ready and the cool-down is over.
void BuyCarForm::ApplyMode(BuyCarEntry& row, int maxUnlock, int coinMax, int diamondMax, bool adReady,
                           int cooldown) {
    const int level = row.CarLevel();
    // Only the highest coin level can be the advertisement row, and level 1 never is, so a coinMax
    // of 0 or 1 leaves the shop without one.
    const bool adRow = level > 1 && level == coinMax;
    if (level > diamondMax)
        row.Lock();
    else if (level > coinMax)
        row.SetAsBuyByDiamondButton();
    else if (adRow && adReady && cooldown <= 0)
        row.ShowAdButton();
    else
        row.SetAsBuyByCoinButton();
    // While the advertisement car cools down its row sells for coins and says when it is back.
    row.SetAdCooldown(adRow && level <= diamondMax ? cooldown : 0);
    row.DimIcon(level > maxUnlock);
}

// Also works during the build, when it covers just the rows made so far.
void BuyCarForm::RefreshCarPurchaseEntries() {
    int maxUnlock = 0, coinMax = 0, diamondMax = 0;
    if (!ComputeOffers(maxUnlock, coinMax, diamondMax)) return;
    const bool adReady = GarageAds::CanShowReward();
    const int cooldown = AdCarCooldownSeconds();
    for (auto& row : allBuyCarEntries) ApplyMode(*row, maxUnlock, coinMax, diamondMax, adReady, cooldown);
}

void BuyCarForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    closing = false;
    buyCarsPanelRoot->SetAnchoredPosition({0, 0});
    engine::UITween::AnchorPosY(*buyCarsPanelRoot, windowRootOriginY, 0.3f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack)
        .SetIgnoreTimeScale();
    // The last purchase leaves the box active but faded out, so it is switched off for the new
    // visit.
    giftBoxImage->GetNode().SetActive(false);
    carPurchaseEntriesParent->SetAnchoredPosition({carPurchaseEntriesParent->AnchoredPosition().x, 0});
    RefreshCarPurchaseEntries();
}

void BuyCarForm::OnClose(bool isShutdown, const std::any& userData) {
    // Stops a slide that is still running from moving the panel after the form has closed.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&buyCarsPanelRoot->GetNode());
    UIFormBase::OnClose(isShutdown, userData);
}

// The form closes only when the slide ends; the flag makes further taps in that time do nothing,
// and OnOpen clears it.
void BuyCarForm::CloseAnim() {
    if (closing) return;
    closing = true;
    engine::UITween::AnchorPosY(*buyCarsPanelRoot, 0, 0.3f)
        .SetEase(engine::EasingFunction::Ease::EaseOutQuart)
        .SetIgnoreTimeScale()
        .OnComplete([] { UIUtility::CloseForm(FormType::BuyCarForm); });
}

void BuyCarForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    EntriesActiveUpdate();
    // The cool-down's countdown, once a second; at its end the advertisement car is back.
    cooldownTimer += realElapseSeconds;
    // The timer runs on real time, so the countdown ignores the game's time scale.
    if (cooldownTimer < 1 || !built) return;
    cooldownTimer = 0;
    const int cooldown = AdCarCooldownSeconds();
    for (auto& row : allBuyCarEntries) {
        // Rows without a countdown are skipped, which leaves the advertisement row.
        if (row->AdCooldown() <= 0) continue;
        if (cooldown <= 0) {
            // The end of the wait changes the row's offer and not just its text, so every row is
            // set again and the loop has nothing left to do.
            RefreshCarPurchaseEntries();
            return;
        }
        row->SetAdCooldown(cooldown);
    }
}

// Shows only the rows that overlap the viewport. With rows of 200, spacing 20, no padding, a
// scroll of 440 and a viewport of 900, the step is 220, first is 2 and last is 7, counted from 0.
// Rounding outwards keeps partly visible rows on.
void BuyCarForm::EntriesActiveUpdate() {
    const float y = carPurchaseEntriesParent->AnchoredPosition().y;
    const float p = entriesVerticalLayoutGroup->Padding().z;
    const float s = entriesVerticalLayoutGroup->Spacing();
    const float v = carPurchaseEntriesViewRectTrans->Rect().Height();
    const float step = entryHeight + s;
    const int first = static_cast<int>(std::floor((y - p) / step));
    const int last = static_cast<int>(std::ceil((y + v - p) / step));
    for (int i = 0; i < static_cast<int>(allBuyCarEntries.size()); ++i)
        allBuyCarEntries[static_cast<size_t>(i)]->SetVisible(first <= i && i <= last);
}

PurchaseResult BuyCarForm::OnClickCoinBuyButton(BuyCarEntry& row) {
    // The row's price may be older than the last purchase of its level: charge today's.
    row.SetAsBuyByCoinButton();
    const PurchaseResult r = GameDataUtility::TryPurchaseNewCarByCoin(row.CarLevel(), row.CarCoinPrice(),
                                                                      CarSource::PurchaseInShop);
    if (r == PurchaseResult::GarageIsFull) {
        // A full garage has its own sound and skips the common one, which plays for every other
        // result, failures included.
        GarageFeedback::PlayMainSound(2);
        return r;
    }
    if (r == PurchaseResult::Success) {
        PlayPurchaseSuccessAnim(row);
        // The purchase can raise the price of this level, so the row is set once more for the next
        // tap.
        row.SetAsBuyByCoinButton();
    }
    GarageFeedback::PlayCommonSound(0);
    return r;
}

PurchaseResult BuyCarForm::OnClickDiamondBuyButton(BuyCarEntry& row) {
    // The same flow as the coin purchase, but with the diamond price the row already holds.
    const PurchaseResult r = GameDataUtility::TryPurchaseNewCarByDiamond(
        row.CarLevel(), row.CarDiamondPrice(), CarSource::PurchaseInShop);
    if (r == PurchaseResult::GarageIsFull) {
        GarageFeedback::PlayMainSound(2);
        return r;
    }
    if (r == PurchaseResult::Success) PlayPurchaseSuccessAnim(row);
    GarageFeedback::PlayCommonSound(0);
    return r;
}

void BuyCarForm::OnClickAdBuyButton(BuyCarEntry& row) {
    // Checked again at the tap, since the row may have been drawn before the cool-down began.
    if (AdCarCooldownSeconds() > 0) {
        RefreshCarPurchaseEntries();
        return;
    }
    BuyCarEntry* target = &row;
    // The callback uses the form and the row, so both must still exist when it runs. Rows are held
    // by unique_ptr, so adding more during the build does not move them.
    GarageAds::ShowReward("VehicleStore", [this, target](bool ok) {
        // An advertisement that was not completed gives no car and starts no cool-down.
        if (!ok) return;
        if (GameDataSystem* data = GameDataSystem::Get()) {
            data->AddExtraCarToData(target->CarLevel());
            data->RecordShopAdCarToNow();
            // Saved after both changes, so the car and the start of its cool-down are stored
            // together.
            data->SaveData();
        }
        PlayPurchaseSuccessAnim(*target);
        target->SetAsBuyByCoinButton();
        // Brings up the countdown that has just begun.
        RefreshCarPurchaseEntries();
    });
}

void BuyCarForm::PlayPurchaseSuccessAnim(BuyCarEntry& row) {
    engine::Node& box = giftBoxImage->GetNode();
    // One box serves every row, so the tweens of an earlier purchase must end before it is placed
    // again, or they would go on moving and fading it.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&box);
    box.SetActive(true);
    box.SetLocalScale(glm::vec3(1.0f));
    engine::NodeTween::Scale(box, giftBoxLiftUpScaleUp, giftBoxLiftUpAnimTime).SetIgnoreTimeScale();
    auto* rect = engine::RectTransform::Of(box);
    auto* iconRect = engine::RectTransform::Of(row.CarIconImage().GetNode());
    // Brings the icon's layout up to date before its screen position is read.
    iconRect->Refresh();
    auto* parent = box.Parent() ? engine::RectTransform::Of(*box.Parent()) : nullptr;
    // The icon and the box have different parents, so the position goes through screen space into
    // the space of the box's parent.
    const glm::vec2 start =
        parent ? UIUtility::ScreenPositionToCanvasAnchoredPosition(iconRect->ScreenRect().Center(), *parent)
               : glm::vec2(0.0f);
    rect->SetAnchoredPosition(start);
    engine::UITween::AnchorPosY(*rect, start.y + giftBoxLiftUpDistance, giftBoxLiftUpAnimTime)
        .SetIgnoreTimeScale();
    // The previous fade left the box transparent; full alpha has to be back before the new fade
    // starts.
    giftBoxImage->SetColor({1, 1, 1, 1});
    engine::UITween::Fade(*giftBoxImage, 0, giftBoxLiftUpAnimTime).SetIgnoreTimeScale();
    row.PlayPurhcaseAnim();
}

}  // namespace game
