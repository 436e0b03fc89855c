#pragma once

#include <vector>

#include "engine/core/Task.h"
#include "game/garage/common/GuideProgress.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class GuideForm;

// The onboarding steps, in order. The save holds the next step to run.
enum class InitialGuideSteps : int {
    RaceControl = 1,
    PurchaseFirstCar = 2,
    FirstMerge = 3,
    PurchaseSecondCar = 4,
    PurchaseThirdCar = 5,
    SecondMerge = 6,
    ThirdMerge = 7,
    NeedToRaceWhenCoinNotEnough = 8,
};

// Leads a new player from the first race's steering to the first merges, one step per
// overlay, on the guide form that stays open until every step is done. Completing step s saves
// s + 1 at once, so a quit repeats only the step it interrupted.
class GuideSystem final : public SystemBase, public GuideProgress {
public:
    static GuideSystem* Get();  // null when the system is not in the registry

    int ID() const override { return SystemID::GuideSystem; }
    void OnAdd() override;
    void OnRemove() override;

    int StepCount() const { return stepCount; }
    bool IsAllGuideComplete() const override;
    bool IsGuiding() const override;
    // Saves completeStep + 1 and returns it; throws GameLogicException without save data.
    int GuideStepComplete(int completeStep);

    // At launch: opens the guide form unless every step is done.
    engine::Task<> LoadResources();
    // First race: the steering hint, at the slowed time scale, held against other writers.
    engine::Task<> RaceControlGuideAsync();
    // Garage: the purchase and merge steps. A guide failure ends the guidance, never the caller;
    // a second call while a series runs ends at once.
    engine::Task<> TryStartInitialPurchaseAndMergeCarSeriesGuideAsync();
    // Garage, after the series: buy and merge up to the level-4 car (saves no step).
    engine::Task<> TryStartMergeToLevel4CarGuideAsync();

    // The garage's cars hold every must-exist level (each taken once) and none of the others.
    static bool CheckCurrentCarsSatisfied(const std::vector<int>* mustExistCarLevels,
                                          const std::vector<int>& mustNotExistCarLevels);
    static bool CheckQuickPurchaseHaveEnoughCoin();

    bool SeriesRunning() const { return seriesRunning; }
    bool HoldsTimeScale() const { return holdsTimeScale; }

    static constexpr const char* kFirstPurchaseText = "TAP TO BUY THIS CAR";
    static constexpr const char* kFirstMergeText = "MERGE CARS TO GET BETTER ONES";

private:
    engine::Task<> RunSeries(GuideForm& form);
    engine::Task<> RunLevel4(GuideForm& form);
    void ReleaseTimeScale();

    int stepCount = 0;
    bool seriesRunning = false;
    bool level4Running = false;
    bool holdsTimeScale = false;
};

}  // namespace game
