/*
 * Decides which guidance the player sees and when, and saves how far they got. The saved number is
 * the next step to do: a first-race hint, then a series of garage steps run in order, each waiting
 * for other windows to clear before the guide form plays it. A separate guide later leads from a
 * level 3 car towards level 4, choosing between merging and buying from the cars owned. Flags keep
 * each garage guide from running twice at once, and another one records whether this system holds
 * the time scale. LoadResources has to come first, as it registers the prefabs and opens the
 * overlay.
 */
#include "game/guide/GuideSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/ui/UIImage.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/common/GarageWindows.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/guide/GuideForm.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UISystem.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {
namespace {

// Both the loop in RunSeries and the test for a finished guide hang on this value, so a step added
// at the end must take its place here.
constexpr int kLastStep = static_cast<int>(InitialGuideSteps::NeedToRaceWhenCoinNotEnough);

GuideForm* OpenGuideForm() {
    if (!UIUtility::IsFormOpened(FormType::GuideForm)) return nullptr;
    return UIUtility::GetForm<GuideForm>(FormType::GuideForm);
}

// The index counts reported stages, not guide steps: 1 runs from the steering hint to the first
// merge, 2 from the second purchase to the third merge, and 3 is the race hint. Without a report
// system nothing is sent.
void ReportStart(int index) {
    if (auto* report = ReportEventSystem::Get()) report->ReportGuideEventStart(index);
}

void ReportComplete(int index) {
    if (auto* report = ReportEventSystem::Get()) report->ReportGuideEventComplete(index);
}

// Garage windows that sit under the guide overlay, and the loading screen and black mask above
// it: a guidance waits until none is open, opening or queued, so the player is never asked to tap
// through a window they cannot reach.
bool AnyGarageWindowPending() {
    for (int type : kGarageWindows)
        if (UIUtility::IsFormOpenedOrOpening(type)) return true;
    if (UIUtility::IsFormOpenedOrOpening(FormType::LoadingForm)) return true;
    // The mask counts as gone only when it is neither fading nor still showing its image.
    if (auto* mask = UIUtility::GetForm<BlackForm>(FormType::BlackForm))
        if (mask->IsFading() || (mask->BlackImage() && mask->BlackImage()->Enabled())) return true;
    auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem);
    // A queued window is neither open nor opening yet, so the checks above would miss it.
    return ui && ui->WaitingQueueCount() > 0;
}

engine::Task<> WaitForGarageWindows() {
    // Two frames let the records of a merge just made (unlocks, level-ups) open their windows.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    while (AnyGarageWindowPending()) co_await engine::NextFrame{};
}

// Holds the flag true for the life of a coroutine. The destructor clears it on return, on an
// exception and when the coroutine is destroyed, so a broken guide cannot block the next start.
struct Flag {
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
};

}  // namespace

GuideSystem* GuideSystem::Get() { return SystemEntry::Get<GuideSystem>(SystemID::GuideSystem); }

void GuideSystem::OnAdd() { stepCount = kLastStep; }

// A guide cut off by the removal would otherwise leave the whole game running at the held time
// scale.
void GuideSystem::OnRemove() {
    ReleaseTimeScale();
    SystemBase::OnRemove();
}

// Finishing a step stores its number plus one, so the stored value passes the last step only once
// that step is done. Without save data the answer is false.
bool GuideSystem::IsAllGuideComplete() const {
    auto* data = GameDataSystem::Get();
    return data && data->GuideStep() > stepCount;
}

// An open overlay alone is not enough, since it stays open between steps; one of its guides must
// be running.
bool GuideSystem::IsGuiding() const {
    const auto* form = UIUtility::GetForm<GuideForm>(FormType::GuideForm);
    return form && form->Active() != GuidanceKind::None;
}

// Saves at once, so that quitting right after a step resumes at the next one. The return value is
// that next step, which RunSeries uses as its loop variable.
int GuideSystem::GuideStepComplete(int completeStep) {
    auto* data = GameDataSystem::Get();
    if (!data) throw GameLogicException("game data system is null");
    data->SetGuideStep(completeStep + 1);
    data->SaveDataImmediate();
    engine::Log::Info("guide: step " + std::to_string(completeStep) + " done");
    return completeStep + 1;
}

engine::Task<> GuideSystem::LoadResources() {
    // Registered even when the initial guide is finished, because the level 4 guide may still open
    // the overlay later.
    GuideForm::RegisterPrefabTypes();
    if (IsAllGuideComplete()) co_return;
    GuideForm* form = co_await UIUtility::OpenFormAsync<GuideForm>(FormType::GuideForm);
    if (!form) engine::Log::Error("guide: the guide overlay did not open");
}

// Can be called from several exits: the flag is cleared first, so only the first call after a hold
// touches the clock.
void GuideSystem::ReleaseTimeScale() {
    if (!holdsTimeScale) return;
    holdsTimeScale = false;
    // During shutdown the engine may be gone before this system is.
    if (!engine::Engine::Exists()) return;
    auto& time = engine::Engine::Current().GetTime();
    // The hold has to go before the scale is set, as it wins over other writes while it lasts.
    time.ReleaseTimeScale();
    time.SetTimeScale(1);
}

engine::Task<> GuideSystem::RaceControlGuideAsync() {
    auto* data = GameDataSystem::Get();
    GuideForm* form = OpenGuideForm();
    // Only for the first race: from race level 2 on the hint is skipped.
    if (!data || data->RaceLevel() >= 2 || !form) co_return;
    // Covers the exits that the explicit release below does not reach, such as an exception or the
    // coroutine being destroyed in mid-race.
    struct Release {
        GuideSystem& self;
        ~Release() { self.ReleaseTimeScale(); }
    } release{*this};
    // The collision slow-down also writes the scale; the guide's pause wins while it lasts.
    engine::Engine::Current().GetTime().HoldTimeScale(
        SettingUtility::GameSetting().guideControlInFirstRaceTimeScale);
    holdsTimeScale = true;
    ReportStart(1);
    co_await form->ShowControlGuidanceAsync();
    ReleaseTimeScale();
    GuideStepComplete(static_cast<int>(InitialGuideSteps::RaceControl));
}

engine::Task<> GuideSystem::TryStartInitialPurchaseAndMergeCarSeriesGuideAsync() {
    // A second call while the series is running returns at once, so two series never advance the
    // same saved step.
    if (IsAllGuideComplete() || seriesRunning) co_return;
    GuideForm* form = OpenGuideForm();
    if (!form) {
        engine::Log::Warning("guide: need guide form opened, no guidance");
        co_return;
    }
    Flag running(seriesRunning);
    // An error ends only this run. The failed step was not saved as done, so the next start takes
    // it up again.
    try {
        co_await RunSeries(*form);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("guide: guidance ended: ") + e.what());
    }
}

// Resumes at the saved step and goes on until the last one is done. A step is completed as soon as
// its guidance returns, also when that happens early because there was no pair to merge.
engine::Task<> GuideSystem::RunSeries(GuideForm& form) {
    auto* data = GameDataSystem::Get();
    if (!data) throw GameLogicException("game data system is null");
    // The steering step belongs to the first race; a save that never got past it starts here.
    int step = std::max(data->GuideStep(), static_cast<int>(InitialGuideSteps::PurchaseFirstCar));
    while (step <= kLastStep) {
        co_await WaitForGarageWindows();
        engine::Log::Info("guide: step " + std::to_string(step));
        switch (static_cast<InitialGuideSteps>(step)) {
            case InitialGuideSteps::PurchaseFirstCar:
                co_await form.ShowQuickPurchaseCarGuideAsync(kFirstPurchaseText);
                step = GuideStepComplete(step);
                break;
            case InitialGuideSteps::FirstMerge:
                co_await form.ShowMergeCarGuideAsync(1, kFirstMergeText);
                step = GuideStepComplete(step);
                ReportComplete(1);
                break;
            case InitialGuideSteps::PurchaseSecondCar:
                // The new-car window of the first merge has been seen (waited for above).
                ReportStart(2);
                co_await form.ShowQuickPurchaseCarGuideAsync("");
                step = GuideStepComplete(step);
                break;
            case InitialGuideSteps::PurchaseThirdCar:
                co_await form.ShowQuickPurchaseCarGuideAsync("");
                step = GuideStepComplete(step);
                break;
            case InitialGuideSteps::SecondMerge:
                co_await form.ShowMergeCarGuideAsync(1, "");
                step = GuideStepComplete(step);
                break;
            case InitialGuideSteps::ThirdMerge:
                // This merge asks for a pair of level 2, where the two before it ask for level 1.
                co_await form.ShowMergeCarGuideAsync(2, "");
                step = GuideStepComplete(step);
                ReportComplete(2);
                break;
            case InitialGuideSteps::NeedToRaceWhenCoinNotEnough:
                // The last step: when the next car is out of reach, point at the race button.
                // Completing it ends the guide, so the overlay is not opened again.
                ReportStart(3);
                // A player who can afford the next car sees no race hint, and the step is
                // completed straight away.
                if (!CheckQuickPurchaseHaveEnoughCoin()) co_await form.ShowRaceToEarnCoinGuideAsync();
                step = GuideStepComplete(step);
                ReportComplete(3);
                break;
            default:
                // Reached only if a step number in the range has no case; the caller catches this
                // and logs it.
                throw GameLogicException("guide step out of range: " + std::to_string(step));
        }
    }
}

engine::Task<> GuideSystem::TryStartMergeToLevel4CarGuideAsync() {
    auto* data = GameDataSystem::Get();
    // Both levels must be exactly 3, so the guide is not offered once a level 4 car is unlocked or
    // a later race is reached.
    if (!data || data->MaxUnlockCarLevel() != 3 || data->RaceLevel() != 3 || level4Running) co_return;
    // Set before the overlay is awaited, so a second call during the opening is turned away.
    Flag running(level4Running);
    // A guide finished in an earlier session left the overlay closed: it opens for this guide.
    GuideForm* form = OpenGuideForm();
    if (!form) form = co_await UIUtility::OpenFormAsync<GuideForm>(FormType::GuideForm);
    if (!form) co_return;
    try {
        co_await RunLevel4(*form);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("guide: guidance ended: ") + e.what());
    }
}

// Each round either guides a merge, guides a purchase or stops. Owning 3, 2, 1 leads to a
// purchase; if that brings another 1 and a merge gives the next level, the rounds go on through 3,
// 2, 2 and 3, 3 to a level 4 car, where no set fits and the loop ends.
engine::Task<> GuideSystem::RunLevel4(GuideForm& form) {
    static const std::vector<std::vector<int>> kMergeSets = {{3, 2, 2}, {3, 1, 1}, {3, 3}};
    static const std::vector<std::vector<int>> kBuySets = {{3, 2, 1}, {3, 2}, {3, 1}, {3}};
    static const std::vector<int> kNone;
    while (CommonUtility::ThereIsEmptyCarSlot()) {
        co_await WaitForGarageWindows();
        // Asked again because the wait may have lasted many frames, in which the last free slot
        // can have been filled.
        if (!CommonUtility::ThereIsEmptyCarSlot()) break;
        bool acted = false;
        for (const auto& set : kMergeSets)
            if (CheckCurrentCarsSatisfied(&set, kNone)) {
                // The set only tells that a merge is due; the pair is chosen by slot order. Cars
                // 3, 1, 1, 2, 2 match the first set, yet the two level 1 cars are shown.
                co_await form.ShowMergeCarGuideAsync("");
                acted = true;
                break;
            }
        // Starts over with fresh data, since the merge has changed the cars that the sets are
        // compared with.
        if (acted) continue;
        bool buy = false;
        for (const auto& set : kBuySets)
            if (CheckCurrentCarsSatisfied(&set, kNone)) {
                buy = true;
                break;
            }
        // Pointing at a button that the player cannot afford would leave the guide waiting for
        // nothing useful, so it ends here.
        if (!buy || !CheckQuickPurchaseHaveEnoughCoin()) break;
        co_await form.ShowQuickPurchaseCarGuideAsync("");
    }
}

// True when the garage holds at least the wanted cars and none of the forbidden levels; further
// cars do not matter. A null list or missing save data gives false.
bool GuideSystem::CheckCurrentCarsSatisfied(const std::vector<int>* mustExistCarLevels,
                                            const std::vector<int>& mustNotExistCarLevels) {
    auto* data = GameDataSystem::Get();
    if (!mustExistCarLevels || !data) return false;
    std::vector<int> levels;
    for (int level : data->GetCarLevels())
        if (level > 0) levels.push_back(level);
    for (int level : mustNotExistCarLevels)
        if (std::find(levels.begin(), levels.end(), level) != levels.end()) return false;
    for (int level : *mustExistCarLevels) {
        auto it = std::find(levels.begin(), levels.end(), level);
        if (it == levels.end()) return false;
        // Each match uses up one car, so repeated levels need as many cars: with 3 and 2 owned,
        // the set 3, 3 finds its first 3, removes it and fails on the second.
        levels.erase(it);
    }
    return true;
}

bool GuideSystem::CheckQuickPurchaseHaveEnoughCoin() {
    auto* data = GameDataSystem::Get();
    CarMergeMainForm* garage = OpenGarageForm();
    if (!data || !garage) return false;
    // Having exactly the price is enough. When the garage is closed there is no button to ask, and
    // the answer above is false.
    return garage->GetQuickBuyButton().CurrentCarPrice() <= data->CoinCount();
}

}  // namespace game
