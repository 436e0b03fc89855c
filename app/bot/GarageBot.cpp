#include "app/bot/GarageBot.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/bot/BotHands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFormLogic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITree.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/UnitTable.h"
#include "game/garage/automerge/AutoMergeButton.h"
#include "game/garage/collection/CarCollectionButton.h"
#include "game/garage/collection/CarCollectionForm.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GarageWindows.h"
#include "game/garage/daily/DailyRewardForm.h"
#include "game/garage/earnings/MultipleEarningButton.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/garage/lucky_wheel/LuckyWheelForm.h"
#include "game/garage/missions/MissionButton.h"
#include "game/garage/missions/MissionForm.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/progression/LevelUpForm.h"
#include "game/garage/purchase/BuyCarEntry.h"
#include "game/garage/purchase/BuyCarForm.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/garage/screen/CarInfo.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/screen/RightTopButtons.h"
#include "game/garage/slots/CarMergeSlot.h"
#include "game/garage/slots/MergeController.h"
#include "game/guide/GuideForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/TipForm.h"
#include "game/runtime/ui/UIUtility.h"

namespace app {
namespace {

using game::CarMergeSlot;
using game::CarMergeSlotStatus;
using game::FormType;
using game::UIUtility;

// A person's pace: a moment between two actions.
constexpr float kThinkSeconds = 0.45f;

// The rectangle is refreshed before it is read, so the point follows the current layout. A node
// without a RectTransform gives (0, 0).
glm::vec2 Centre(engine::Node& node) {
    auto* rect = engine::RectTransform::Of(node);
    if (!rect) return {0, 0};
    rect->Refresh();
    return rect->ScreenRect().Center();
}

// What a slot shows: its level badge, or nothing.
struct SeenSlot {
    // Borrowed from the merge grid; the list of these is built afresh in each Act call and dropped
    // at its end.
    CarMergeSlot* slot;
    int level;
};

// 0 stands for "no car to be seen": another status, a hidden icon or a badge that does not start
// with a number. Act therefore takes only levels above 0 as cars.
int ShownLevel(const CarMergeSlot& slot) {
    if (slot.Status() != CarMergeSlotStatus::Car) return 0;
    if (!slot.CarIconImage().GetNode().ActiveInHierarchy()) return 0;
    try {
        return std::stoi(slot.LevelText().GetText());
    } catch (...) {
        return 0;
    }
}

int ParseLevel(const std::string& text) {
    // "Lv.7"
    const auto dot = text.find('.');
    // Everything after the first dot is read, so "Lv.12" gives 12. A text with no dot, or no
    // number after it, gives 0.
    if (dot == std::string::npos) return 0;
    try {
        return std::stoi(text.substr(dot + 1));
    } catch (...) {
        return 0;
    }
}

// A unit text as the screen shows it ("3.09K") as a plain number, for comparing two of them.
double ReadUnitText(const std::string& text) {
    // std::stod stores here where the number stopped: for "3.09K" that is 4, which leaves "K" as
    // the unit.
    size_t end = 0;
    double value = 0;
    try {
        value = std::stod(text, &end);
    } catch (...) {
        return 0;
    }
    const std::string unit = text.substr(end);
    double scale = 1;
    for (const auto& row : game::UnitTable::valueList) {
        // The scale grows by 1000 with each row passed, so the order of the table carries the
        // meaning. The first row counts as 1, and a unit in the third row turns 3.09 into
        // 3,090,000. A unit found in no row leaves the bare number.
        if (row.Unit() == unit) return value * scale;
        scale *= 1000;
    }
    return value;
}

bool HasPair(const std::vector<SeenSlot>& cars) {
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j)
            if (cars[i].level == cars[j].level) return true;
    return false;
}

// Both checks are needed: a button can be interactable while the panel it sits on is hidden.
bool Usable(const engine::Button& button) {
    return button.GetNode().ActiveInHierarchy() && button.IsInteractable();
}

// Finds the garage element of type T by trying each one; null when the form has none, so callers
// test the result.
template <class T>
T* Element(game::CarMergeMainForm& form) {
    for (game::StaticUIElement* e : form.AllStaticElements())
        if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
}

// A window another one lies over: its buttons take no finger, so it waits its turn. Two can
// open in the same moment (a tap on the missions while the day's calendar opens by itself).
bool Covered(const engine::UIFormLogic& form) {
    auto* root = engine::RectTransform::Of(form.CachedNode());
    if (!root) return false;
    root->Refresh();
    const engine::Node* hit = engine::UITree::Raycast(root->ScreenRect().Center());
    for (; hit; hit = hit->Parent()) {
        if (hit == &form.CachedNode()) return false;
        for (int type : game::kGarageWindows)
            if (const engine::UIFormLogic* other = UIUtility::GetForm(type);
                other && hit == &other->CachedNode())
                return true;
    }
    return false;
}

}  // namespace

void GarageBot::Log(const std::string& line) { engine::Log::Info("bot: " + line); }

void GarageBot::Tap(engine::Node& node, const char* what) {
    auto* input = engine.Get<engine::PointerInput>();
    if (!input) return;
    input->Click(Centre(node));
    BotHands::Tapped(engine);
    ++actions;
    Log(std::string("tap ") + what);
}

void GarageBot::DragTo(engine::Node& from, const glm::vec2& to) {
    auto* input = engine.Get<engine::PointerInput>();
    if (!input) return;
    input->Drag(Centre(from), to, 8);
    BotHands::Tapped(engine);
    ++actions;
}

void GarageBot::Update(float deltaTime) {
    elapsed += deltaTime;
    visitSeconds += deltaTime;
    cooldown -= deltaTime;
    if (cooldown > 0) return;
    // One finger: nothing under the advertisement page, one tap a frame, none while the screen
    // changes (a wheel tapped as the race button's fade began once spun during the race's load).
    if (BotHands::HandleAdPage(engine) || !BotHands::MayTap(engine)) return;
    cooldown = Act() ? kThinkSeconds : 0.25f;
}

bool GarageBot::CollectWindow() {
    for (int type : game::kGarageWindows) {
        const engine::UIFormLogic* form = UIUtility::GetForm(type);
        if (!form || Covered(*form)) continue;
        switch (AnswerWindow(type)) {
            case Answer::Acted:
                return true;
            case Answer::Waiting:
                return false;
            case Answer::Elsewhere:
                break;
        }
    }
    return false;
}

GarageBot::Answer GarageBot::AnswerWindow(int type) {
    switch (type) {
        case FormType::AppEvaluationForm: {
            // The rating window after the sixth car: not now.
            engine::UIFormLogic* rating = UIUtility::GetForm(type);
            engine::Node* cancel = rating->CachedNode().Find("Window/Cancel");
            if (!cancel) return Answer::Elsewhere;
            Tap(*cancel, "rating: not now");
            return Answer::Acted;
        }
        case FormType::LuckyWheelForm: {
            auto* w = UIUtility::GetForm<game::LuckyWheelForm>(type);
            if (!w) return Answer::Elsewhere;
            if (!w->IsDrawItemAnimationComplete()) return Answer::Waiting;
            // Spins while the window offers one, a few a visit: the diamonds first (the window
            // shows the advertisement's button only when they run short), then the day's
            // advertisement spins. The window is pooled, so its last prize says nothing about
            // this visit.
            if (wheelSpins < kWheelSpinsPerVisit && Usable(w->FreeButton())) {
                ++wheelSpins;
                Tap(w->FreeButton().GetNode(), "wheel: free spin");
            } else if (wheelSpins < kWheelSpinsPerVisit && Usable(w->DiamondButton())) {
                ++wheelSpins;
                Tap(w->DiamondButton().GetNode(), "wheel: spin for diamonds");
            } else if (wheelSpins < kWheelSpinsPerVisit && Usable(w->WatchAdButton()) &&
                       game::GarageAds::CanShowReward()) {
                ++wheelSpins;
                Tap(w->WatchAdButton().GetNode(), "wheel: spin for an ad");
            } else {
                wheelSpins = 0;
                // The garage and the road come first for a while.
                nextWheelVisit = elapsed + 90;
                Tap(w->CloseButton().GetNode(), "wheel: close");
            }
            return Answer::Acted;
        }
        case FormType::DailyRewardForm: {
            auto* w = UIUtility::GetForm<game::DailyRewardForm>(type);
            if (!w) return Answer::Elsewhere;
            // A moment for the advertisement button to light up.
            if (dailySeenAt < 0) dailySeenAt = elapsed;
            if (w->Claimable() && !Usable(w->WatchAdButton()) && elapsed - dailySeenAt < 2)
                return Answer::Waiting;
            dailySeenAt = -1;
            if (!w->Claimable()) {
                Tap(w->CloseButton().GetNode(), "daily reward: close");
            } else if (Usable(w->WatchAdButton()) && dailyAdTaps < 3) {
                // A button that stays lit while no advertisement is ready takes the tap and does
                // nothing: after a few, collect plainly.
                ++dailyAdTaps;
                Tap(w->WatchAdButton().GetNode(), "daily reward: collect x2 for an ad");
            } else {
                dailyAdTaps = 0;
                Tap(w->CollectButton().GetNode(), "daily reward: collect");
            }
            return Answer::Acted;
        }
        case FormType::MissionForm: {
            auto* w = UIUtility::GetForm<game::MissionForm>(type);
            if (!w) return Answer::Elsewhere;
            for (int i = 0; i < game::MissionSystem::kBoardSize; ++i) {
                if (!Usable(w->ClaimButton(i))) continue;
                Tap(w->ClaimButton(i).GetNode(), ("missions: claim " + w->GoalText(i).GetText()).c_str());
                return Answer::Acted;
            }
            Tap(w->CloseButton().GetNode(), "missions: close");
            return Answer::Acted;
        }
        case FormType::CarCollectionForm: {
            auto* w = UIUtility::GetForm<game::CarCollectionForm>(type);
            if (!w) return Answer::Elsewhere;
            // A look at the best car there is, then back.
            if (w->SelectedLevel() != collectionLook && collectionLook > 0) {
                Tap(w->CellButton(collectionLook).GetNode(), "collection: look at a car");
                collectionLook = 0;
                return Answer::Acted;
            }
            Tap(w->CloseButton().GetNode(), "collection: close");
            return Answer::Acted;
        }
        case FormType::CarUnlockedForm: {
            auto* w = UIUtility::GetForm<game::CarUnlockedForm>(type);
            if (!w) return Answer::Elsewhere;
            Tap(w->SelectButton().GetNode(), "new car: awesome");
            return Answer::Acted;
        }
        case FormType::LevelUpForm: {
            auto* w = UIUtility::GetForm<game::LevelUpForm>(type);
            if (!w) return Answer::Elsewhere;
            // The multiplied reward whenever an advertisement is on offer.
            if (w->WatchAdButton().IsInteractable()) {
                Tap(w->WatchAdButton().GetNode(), "level up: watch ad");
                return Answer::Acted;
            }
            Tap(w->CloseButton().GetNode(), "level up: collect");
            return Answer::Acted;
        }
        case FormType::OfflineEarningsForm: {
            auto* w = UIUtility::GetForm<game::OfflineEarningsForm>(type);
            if (!w) return Answer::Elsewhere;
            if (w->WatchAdButton().IsInteractable()) {
                Tap(w->WatchAdButton().GetNode(), "offline: watch ad");
                return Answer::Acted;
            }
            Tap(w->CloseButton().GetNode(), "offline: collect");
            return Answer::Acted;
        }
        case FormType::SettingForm: {
            // Nothing to change: back to the garage.
            engine::Node* close = UIUtility::GetForm(type)->CachedNode().Find("Window/CloseButton");
            if (!close) return Answer::Elsewhere;
            Tap(*close, "settings: close");
            return Answer::Acted;
        }
        case FormType::BuyCarForm:
            return Answer::Elsewhere;  // the shop has its own visits (UseShop)
        default:
            Log("no answer for window " + std::to_string(type));
            return Answer::Elsewhere;
    }
}

// --- the onboarding guide: while a guidance is shown, do what its hand points at ---
bool GarageBot::FollowGuide(game::CarMergeMainForm& garage) {
    auto* guide = UIUtility::GetForm<game::GuideForm>(FormType::GuideForm);
    if (!guide) return false;
    switch (guide->Active()) {
        case game::GuidanceKind::QuickPurchase:
            Tap(garage.GetQuickBuyButton().Button().GetNode(), "guide: quick buy");
            return true;
        case game::GuidanceKind::Merge: {
            game::MergeCarGuide& merge = guide->GetMergeCarGuide();
            if (!merge.From() || !merge.To()) return false;
            Log("guide: merge");
            DragTo(merge.From()->ValidateRectTrans().GetNode(),
                   Centre(merge.To()->ValidateRectTrans().GetNode()));
            return true;
        }
        case game::GuidanceKind::ToRace:
            raced = true;
            racedAt = elapsed;
            Tap(garage.RaceButton().GetNode(), "guide: race");
            return true;
        default:
            return false;
    }
}

bool GarageBot::Act() {
    if (UIUtility::IsFormOpenedOrOpening(FormType::LoadingForm)) return false;
    // A spinning wheel covers the garage: nothing under it takes a finger until it stops.
    if (auto* w = UIUtility::GetForm<game::LuckyWheelForm>(FormType::LuckyWheelForm);
        w && !w->IsDrawItemAnimationComplete())
        return false;
    if (CollectWindow()) return true;
    // A window over the garage that is not answered now (one waiting, one under another still
    // opening): the garage beneath takes no taps meanwhile. The shop has visits of its own.
    for (int type : game::kGarageWindows)
        if (type != FormType::BuyCarForm && UIUtility::IsFormOpenedOrOpening(type)) return false;
    auto* garage = UIUtility::GetForm<game::CarMergeMainForm>(FormType::CarMergeMainForm);
    if (!garage) {
        // Away (racing): the next garage visit is a new one.
        visitSeconds = 0;
        raced = false;
        lastShownBeforeNext = 0;
        return false;
    }
    // A race tap the screen did not take (a window in the way): try again after a while.
    if (raced && elapsed - racedAt > 10) raced = false;
    if (raced) return false;
    if (FollowGuide(*garage)) return true;
    if (shopStep > 0 || UIUtility::IsFormOpenedOrOpening(FormType::BuyCarForm)) return UseShop();
    game::MergeController& grid = garage->GetMergeController();

    // A parachute is worth a tap whenever one floats by.
    if (auto* air = UIUtility::GetForm<game::AirDropGiftBoxForm>(FormType::AirDropGiftBoxForm);
        air && air->IsParachuteShowing()) {
        Tap(air->AirDropBox().GetNode(), "parachute");
        return true;
    }
    if (auto* rain = Element<game::MultipleEarningButton>(*garage);
        rain && Usable(rain->Button()) && !rain->IsTimerShown()) {
        Tap(rain->Button().GetNode(), "coin rain");
        return true;
    }
    if (auto* missions = Element<game::MissionButton>(*garage); missions && missions->BadgeCount() > 0) {
        Tap(missions->Button().GetNode(), "missions");
        return true;
    }
    // The auto-merge boost for an advertisement when the grid has pairs waiting.
    if (auto* boost = Element<game::AutoMergeButton>(*garage);
        boost && !boost->IsActive() && boost->GetNode().Find("Ad")->ActiveSelf() && elapsed >= nextBoost) {
        game::CarMergeSlot* source = nullptr;
        game::CarMergeSlot* target = nullptr;
        if (game::AutoMergeButton::FindPair(grid, source, target)) {
            nextBoost = elapsed + 240;
            Tap(boost->Button().GetNode(), "auto-merge for an ad");
            return true;
        }
    }
    if (auto* collection = Element<game::CarCollectionButton>(*garage);
        collection && elapsed >= nextCollectionVisit) {
        nextCollectionVisit = elapsed + 1800;
        const int best = game::GameDataSystem::Get() ? game::GameDataSystem::Get()->MaxUnlockCarLevel() : 1;
        collectionLook = std::max(1, best);
        Tap(collection->Button().GetNode(), "collection");
        return true;
    }
    // The wheel's button pulses while a spin can be taken now.
    if (auto* corner = Element<game::RightTopButtons>(*garage);
        corner && corner->IsPulsing() && Usable(corner->LuckyWheelButton()) && elapsed >= nextWheelVisit) {
        nextWheelVisit = elapsed + 20;
        Tap(corner->LuckyWheelButton().GetNode(), "lucky wheel");
        return true;
    }

    std::vector<SeenSlot> cars;
    CarMergeSlot* empty = nullptr;
    for (CarMergeSlot* slot : grid.AllSlots()) {
        if (slot->IsGiftBoxShown()) {
            Tap(slot->ValidateRectTrans().GetNode(),
                ("gift box on slot " + std::to_string(slot->SlotIndex())).c_str());
            return true;
        }
        const int level = ShownLevel(*slot);
        if (level > 0)
            cars.push_back({slot, level});
        else if (slot->Status() == CarMergeSlotStatus::Empty && !empty)
            empty = slot;
    }

    // The race after a long visit, or near the end of the time given: the best car first.
    const int best = cars.empty() ? 0 : std::max_element(cars.begin(), cars.end(), [](auto& a, auto& b) {
                                            return a.level < b.level;
                                        })->level;
    // The race when the garage waits for coins (the quick-buy car is out of reach, or a tip said
    // so) or is full with nothing to merge, after a long visit, or near the end of the time given.
    const std::string& quickPrice = garage->GetQuickBuyButton().PriceText().GetText();
    const bool waiting =
        empty ? ReadUnitText(garage->CoinCountText().GetText()) < ReadUnitText(quickPrice) &&
                    visitSeconds > kWaitBeforeRace
              : !HasPair(cars) &&
                    (cars.size() < 2 || std::min_element(cars.begin(), cars.end(), [](auto& a, auto& b) {
                                            return a.level < b.level;
                                        })->level >= best);
    if (elapsed > totalSeconds * 0.92f || visitSeconds > visitLength || waiting) {
        game::CarInfo& info = garage->GetCarInfo();
        const int shown = ParseLevel(
            garage->CachedNode().Find("SafeArea/Showcase/LevelText")->Get<engine::Text>()->GetText());
        // A bought car may stand above the unlocked level, where the arrow stops: one tap that
        // moves nothing means the best car on show is reached.
        if (best > shown && info.RightArrow().IsInteractable() && shown != lastShownBeforeNext) {
            lastShownBeforeNext = shown;
            Tap(info.RightArrow().GetNode(), "next car");
            return true;
        }
        raced = true;
        racedAt = elapsed;
        Tap(garage->RaceButton().GetNode(), "race");
        return true;
    }

    // Merge the smallest pair first: it frees a slot soonest.
    std::sort(cars.begin(), cars.end(), [](const SeenSlot& a, const SeenSlot& b) {
        return a.level != b.level ? a.level < b.level : a.slot->SlotIndex() < b.slot->SlotIndex();
    });
    for (size_t i = 0; i + 1 < cars.size(); ++i) {
        if (cars[i].level != cars[i + 1].level) continue;
        Log("merge " + std::to_string(cars[i].level) + "+" + std::to_string(cars[i].level) + " slot " +
            std::to_string(cars[i].slot->SlotIndex()) + "->" + std::to_string(cars[i + 1].slot->SlotIndex()));
        DragTo(cars[i].slot->ValidateRectTrans().GetNode(),
               Centre(cars[i + 1].slot->ValidateRectTrans().GetNode()));
        return true;
    }

    auto* tips = UIUtility::GetForm<game::TipForm>(FormType::TipForm);
    const int tipCount = tips ? tips->ShownTipCount() : 0;
    if (tipCount > lastSeenTips) waitForCoinsUntil = elapsed + 6.0f;  // "race to earn coins"
    lastSeenTips = tipCount;

    if (empty) {
        // Diamonds saved up buy better cars in the shop now and then.
        if (elapsed >= nextShopVisit) {
            nextShopVisit = elapsed + 45;
            shopStep = 1;
            shopTappedAt = elapsed;
            Tap(garage->BuyCarButton().GetNode(), "shop");
            return true;
        }
        const std::string& price = garage->GetQuickBuyButton().PriceText().GetText();
        if (elapsed < waitForCoinsUntil ||
            ReadUnitText(garage->CoinCountText().GetText()) < ReadUnitText(price))
            return false;
        Tap(garage->GetQuickBuyButton().Button().GetNode(), ("quick buy for " + price).c_str());
        return true;
    }
    // Full and nothing to merge: the smallest car goes, unless it is the only one of the best.
    if (cars.size() >= 2 && cars.front().level < best) {
        Log("sell level " + std::to_string(cars.front().level));
        DragTo(cars.front().slot->ValidateRectTrans().GetNode(),
               Centre(grid.TrashCanRootRectTrans().GetNode()));
        return true;
    }
    return false;
}

bool GarageBot::UseShop() {
    auto* shop = UIUtility::GetForm<game::BuyCarForm>(FormType::BuyCarForm);
    if (!shop || !shop->IsBuilt()) {
        // A tap the screen did not take (the garage still opening): give up on this visit.
        if (elapsed - shopTappedAt > 3) shopStep = 0;
        return false;
    }
    auto* garage = UIUtility::GetForm<game::CarMergeMainForm>(FormType::CarMergeMainForm);
    if (shopStep == 1 && garage) {
        shopStep = 2;
        // The free car of the advertisement row, when it is offered (not cooling down): scroll to
        // it and take it.
        for (const auto& entry : shop->AllBuyCarEntries()) {
            game::BuyCarEntry& row = *entry;
            if (row.GetMode() != game::BuyCarEntry::Mode::Ad) continue;
            if (!row.IsVisible() && shopScrolls < 3) {
                ++shopScrolls;
                shopStep = 1;
                engine::RectTransform& content = shop->Content();
                const float rowHeight = engine::RectTransform::Of(row.Root())->Rect().Height();
                content.SetAnchoredPosition(
                    {content.AnchoredPosition().x, std::max(0.0f, (row.CarLevel() - 2) * rowHeight)});
                return true;
            }
            shopScrolls = 0;
            if (!row.IsVisible() || !Usable(row.WatchAdButton()) || !game::GarageAds::CanShowReward()) break;
            Tap(row.WatchAdButton().GetNode(),
                ("shop: level " + std::to_string(row.CarLevel()) + " for an ad").c_str());
            return true;
        }
        // The best diamond row the diamonds on screen pay for, if it is in view.
        const double diamonds = ReadUnitText(garage->DiamondCountText().GetText());
        for (auto it = shop->AllBuyCarEntries().rbegin(); it != shop->AllBuyCarEntries().rend(); ++it) {
            game::BuyCarEntry& row = **it;
            if (row.GetMode() != game::BuyCarEntry::Mode::Diamond || !row.IsVisible()) continue;
            if (diamonds < row.CarDiamondPrice()) continue;
            Tap(row.DiamondBuyButton().GetNode(),
                ("shop: level " + std::to_string(row.CarLevel()) + " for diamonds").c_str());
            return true;
        }
    }
    shopStep = 0;
    Tap(shop->CloseButton().GetNode(), "shop: close");
    return true;
}

}  // namespace app
