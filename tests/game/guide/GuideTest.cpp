#include "../HeadlessGame.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/CarMergeSlot.h"
#include "game/garage/slots/MergeController.h"
#include "game/guide/GuideForm.h"
#include "game/guide/GuideSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The real game, headless, on the built assets; the guide is followed through pointer events on
// the real forms, as a new player would.
class GuideTest : public gametest::HeadlessGame {
protected:
    // A save file to start from (none: a new player).
    void WriteSave(const nlohmann::json& save) {
        // A file of a few keys is only played when no whole save is beside it: the last case's backup goes.
        std::filesystem::remove(dataDir / "save.config.bak");
        std::ofstream(dataDir / "save.config") << save.dump();
    }
    void Launch() { HeadlessGame::Launch(5); }
    void Stop() override {
        if (engine) {
            EXPECT_EQ(engine::Log::ExceptionCount(), 0);
        }
        HeadlessGame::Stop();
    }
    bool InGarage() {
        auto* garage = engine->Procedures().Get<ProcedureMerge>();
        return engine->Procedures().IsCurrent<ProcedureMerge>() && garage && garage->IsEntered();
    }
    GuideForm* Guide() { return UIUtility::GetForm<GuideForm>(FormType::GuideForm); }
    GuidanceKind Active() {
        GuideForm* form = Guide();
        return form && UIUtility::IsFormOpened(FormType::GuideForm) ? form->Active() : GuidanceKind::None;
    }
    bool WaitFor(GuidanceKind kind, float seconds = 20) {
        if (RunUntil([this, kind] { return Active() == kind; }, seconds)) return true;
        std::string open;
        for (int type = 1; type <= FormType::Count; ++type)
            if (UIUtility::IsFormOpenedOrOpening(type)) {
                open += ' ';
                open += std::to_string(type);
            }
        ADD_FAILURE() << "guidance " << static_cast<int>(Active()) << " forms" << open << " step "
                      << SavedStep();
        return false;
    }
    CarMergeMainForm* Garage() { return UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm); }
    engine::PointerInput& Pointer() { return *engine::PointerInput::Current(); }
    static glm::vec2 Centre(engine::Node& node) {
        auto* rect = engine::RectTransform::Of(node);
        rect->Refresh();
        return rect->ScreenRect().Center();
    }
    void Tap(engine::Node& node) {
        Pointer().Click(Centre(node));
        Frame();
    }
    void DragSlot(CarMergeSlot& from, CarMergeSlot& to) {
        Pointer().Drag(Centre(from.ValidateRectTrans().GetNode()), Centre(to.ValidateRectTrans().GetNode()),
                       8);
        Frame();
    }
    int SavedStep() {
        if (auto* data = GameDataSystem::Get()) data->FinishSaves();  // written off the main thread
        std::ifstream in(dataDir / "save.config");
        return nlohmann::json::parse(in).value("guideStep", -1);
    }
    std::string GuideText(GuidanceKind kind) {
        engine::Node& root = Guide()->CachedNode();
        const char* path =
            kind == GuidanceKind::Merge ? "MergeCarGuide/Top/Text" : "QuickPurchaseCarGuide/Top/Text";
        return root.Find(path)->Get<engine::Text>()->GetText();
    }
    static void CloseWindows() {
        for (int type : {FormType::CarUnlockedForm, FormType::LevelUpForm})
            if (UIUtility::IsFormOpened(type)) UIUtility::CloseForm(type);
    }
    // Does what the shown guidance asks, through the pointer.
    void Follow() {
        switch (Active()) {
            case GuidanceKind::QuickPurchase:
                Tap(Garage()->GetQuickBuyButton().Button().GetNode());
                break;
            case GuidanceKind::Merge:
                DragSlot(*Guide()->GetMergeCarGuide().From(), *Guide()->GetMergeCarGuide().To());
                break;
            case GuidanceKind::ToRace:
                Tap(Garage()->RaceButton().GetNode());
                break;
            default:
                break;
        }
    }
    static nlohmann::json GarageSave(int guideStep, std::vector<int> cars, int coins = 100000) {
        cars.resize(12, 0);
        return {{"raceLevel", 2},
                {"maxUnlockCarLevel", 2},
                {"currentSelectedCarLevel", 1},
                {"guideStep", guideStep},
                {"slotCarLevels", cars},
                {"coinCount", std::to_string(coins)},
                {"gameLaunchTimes", 2},
                // Today's daily reward taken: its window would wait in front of the guides.
                {"dailyRewardLastClaimDate", "9999/12/31"},
                {"lastLeaveGameUTCTime", static_cast<double>(std::time(nullptr))}};
    }
};

// One long walk, because each step builds on the cars and the saved step the one before left
// behind. The second launch at the end shows that the finished state is also read back from the
// save.
TEST_F(GuideTest, ANewPlayerIsWalkedThroughEveryStepAndTheOverlayStaysClosedAfterwards) {
    Launch();
    // The first race: the steering hint, at the slowed time scale.
    ASSERT_TRUE(WaitFor(GuidanceKind::Control, 60)) << "the steering guidance shows in the first race";
    const float slow = SettingUtility::GameSetting().guideControlInFirstRaceTimeScale;
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), slow);
    // A touch before the hand has been shown for a second does not count.
    Pointer().PointerDown(1, {360, 1000});
    // This swipe covers 60 units, as does the accepted one below, so only the timing tells the two
    // apart.
    Pointer().PointerMove(1, {420, 1000});
    Pointer().PointerUp(1, {420, 1000});
    Frame();
    EXPECT_EQ(Active(), GuidanceKind::Control);
    RunFor(2.5f);
    Pointer().PointerDown(1, {360, 1000});
    Pointer().PointerMove(1, {300, 1000});
    // A frame with the finger still down, so the guide can see the drag before the release ends
    // it.
    Frame();
    Pointer().PointerUp(1, {300, 1000});
    ASSERT_TRUE(RunUntil([this] { return Active() == GuidanceKind::None; }, 1));
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(SavedStep(), 2);

    // The race runs to its end; collect and go to the garage.
    auto results = [] { return UIUtility::GetForm<MatchEvaluationForm>(FormType::MatchEvaluationForm); };
    // The form is looked up again on each pass because it does not exist while the race runs; the
    // null test keeps the lambda from using it too early.
    ASSERT_TRUE(RunUntil([&] { return results() && results()->EvaluationAnimDone(); }, 180));
    Tap(results()->CollectButton()->GetNode());
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 30));

    // Step 2: the quick-buy button, with its message; the rest of the garage is out of reach.
    ASSERT_TRUE(WaitFor(GuidanceKind::QuickPurchase));
    EXPECT_EQ(GuideText(GuidanceKind::QuickPurchase), GuideSystem::kFirstPurchaseText);
    Tap(Garage()->RaceButton().GetNode());
    // Half a second gives a press that did get through time to leave the garage, so the check
    // below would notice it.
    RunFor(0.5f);
    EXPECT_TRUE(InGarage()) << "the overlay keeps the race button from being pressed";
    Follow();
    // The outcome is not checked here: after a timeout the next line fails and prints the step
    // that was saved instead.
    RunUntil([this] { return SavedStep() == 3; }, 2);
    EXPECT_EQ(SavedStep(), 3);

    // Step 3: the first merge.
    ASSERT_TRUE(WaitFor(GuidanceKind::Merge));
    EXPECT_EQ(GuideText(GuidanceKind::Merge), GuideSystem::kFirstMergeText);
    // Deleting cars is off while the merge is guided and must be back on once the step is saved,
    // which the check after Follow confirms.
    EXPECT_FALSE(Garage()->GetMergeController().AllowDelete);
    Follow();
    ASSERT_TRUE(RunUntil([this] { return SavedStep() == 4; }, 2));
    EXPECT_TRUE(Garage()->GetMergeController().AllowDelete);

    // Step 4 waits for the new-car window to be seen and closed.
    ASSERT_TRUE(RunUntil([] { return UIUtility::IsFormOpened(FormType::CarUnlockedForm); }, 5));
    // A second with the window open shows that the guide is waiting for it to close, and not
    // merely slow to appear.
    RunFor(1);
    EXPECT_EQ(Active(), GuidanceKind::None);
    auto* unlocked = UIUtility::GetForm<CarUnlockedForm>(FormType::CarUnlockedForm);
    // The button does not take presses from the start, so a tap sent at once could be lost and the
    // guide would go on waiting.
    ASSERT_TRUE(RunUntil([&] { return unlocked->SelectButton().IsInteractable(); }, 5));
    Tap(unlocked->SelectButton().GetNode());

    // Steps 4 to 8, each a tap or a merge where the hand points.
    for (int step = 4; step <= 8; ++step) {
        // Windows the merges open (new car, level up) are closed as a player would.
        auto shownOrDone = [this, step] {
            CloseWindows();
            // The second half lets a step end without a guidance. Greater than, and not equal to
            // step + 1, also accepts a save that has moved on further between two looks.
            return Active() != GuidanceKind::None || SavedStep() > step;
        };
        ASSERT_TRUE(RunUntil(shownOrDone, 20)) << "step " << step;
        Follow();
        auto done = [this, step] {
            CloseWindows();
            return SavedStep() > step;
        };
        ASSERT_TRUE(RunUntil(done, 20)) << "step " << step;
    }
    // Step 8 is the last one, so its completion leaves 9 in the save.
    EXPECT_EQ(SavedStep(), 9);
    EXPECT_TRUE(GuideSystem::Get()->IsAllGuideComplete());

    // The next launch opens no overlay.
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::GuideForm));
}

// One row of the resume table. The first three fields go into the save, expected is the guidance
// that must appear, and savedAfter is the step on disk once it has been followed. For example,
// saved step 6 with cars {2, 1, 1} asks for a merge of the two level-1 cars and then saves 7.
struct ResumeCase {
    int savedStep;
    std::vector<int> cars;
    int coins;
    GuidanceKind expected;
    int savedAfter;
};

TEST_F(GuideTest, TheGuideResumesAtTheSavedStepAfterARestart) {
    const std::vector<ResumeCase> cases = {
        // A saved step of 1 or less never got to the garage part: it starts with the first purchase.
        {0, {1}, 100000, GuidanceKind::QuickPurchase, 3},
        {1, {1}, 100000, GuidanceKind::QuickPurchase, 3},
        {2, {1}, 100000, GuidanceKind::QuickPurchase, 3},
        {3, {1, 1}, 100000, GuidanceKind::Merge, 4},
        // Quit after the first merge, before its new-car window: nothing is pending, no wait.
        {4, {2}, 100000, GuidanceKind::QuickPurchase, 5},
        {5, {2, 1}, 100000, GuidanceKind::QuickPurchase, 6},
        {6, {2, 1, 1}, 100000, GuidanceKind::Merge, 7},
        {7, {2, 2}, 100000, GuidanceKind::Merge, 8},
        // Coins short at the last step: the race button.
        {8, {3}, 0, GuidanceKind::ToRace, 9},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE("saved step " + std::to_string(c.savedStep));
        // Written anew for each row, because the run before has stored its own progress in the
        // same file.
        WriteSave(GarageSave(c.savedStep, c.cars, c.coins));
        Launch();
        ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
        ASSERT_TRUE(WaitFor(c.expected, 5));
        Follow();
        // The rows for 0 and 1 skip ahead: both begin with the first purchase, which is step 2, so
        // following it saves 3 and not 1 or 2.
        EXPECT_TRUE(RunUntil([this, &c] { return SavedStep() == c.savedAfter; }, 3)) << SavedStep();
        // The game has to be down before the next round replaces the save under it.
        Stop();
    }
}

TEST_F(GuideTest, WithEveryStepDoneNoOverlayOpensAndTheGarageIsFree) {
    // The garage holds a level-1 pair and plenty of coins, so a merge and a purchase are both
    // possible; only the saved step 9 keeps the guide silent.
    WriteSave(GarageSave(9, {1, 1}));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    // An absence cannot be waited for, so a second passes in which a late overlay would show.
    RunFor(1);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::GuideForm));
    EXPECT_EQ(Active(), GuidanceKind::None);
}

TEST_F(GuideTest, AMergeStepWithoutAPairEndsQuietlyAndTheGarageCarriesOn) {
    // Step 7 wants two level-2 cars and {2, 1} has one. With 0 coins nothing can be bought either,
    // so step 8 falls back to the race button.
    WriteSave(GarageSave(7, {2, 1}, 0));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    // No level-2 pair: the step passes without a merge guidance, the last step points at the race.
    ASSERT_TRUE(WaitFor(GuidanceKind::ToRace, 5));
    EXPECT_EQ(SavedStep(), 8);
    // A step that ends without its merge must not leave the garage locked, so both flags are
    // checked although no guidance was seen.
    EXPECT_TRUE(Garage()->GetMergeController().AllowDelete);
    EXPECT_TRUE(Garage()->GetMergeController().AllowChangeCarSlot);
}

// A guidance waits for every window the garage declares, the ones it gained later too, so its
// hand never points under a window the player would have to tap through.
TEST_F(GuideTest, AGuidanceWaitsUntilTheWindowOverTheGarageIsClosed) {
    for (int window : {FormType::CarCollectionForm, FormType::MissionForm, FormType::DailyRewardForm}) {
        SCOPED_TRACE(window);
        WriteSave(GarageSave(3, {1, 1}));
        Launch();
        ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
        UIUtility::OpenForm(window);
        RunFor(2);
        ASSERT_TRUE(UIUtility::IsFormOpened(window));
        EXPECT_EQ(Active(), GuidanceKind::None) << "the guidance showed over the window";
        UIUtility::CloseForm(window);
        EXPECT_TRUE(WaitFor(GuidanceKind::Merge, 5));
        Stop();
    }
}

// The merge guide switches selling off: a guided car dropped on the trash can goes back to its
// slot, unpaid, and the merge it was asked for can still be made.
TEST_F(GuideTest, TheTrashCanKeepsTheCarWhileTheMergeGuideHasSellingSwitchedOff) {
    WriteSave(GarageSave(3, {1, 1}));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ASSERT_TRUE(WaitFor(GuidanceKind::Merge, 5));
    MergeController& grid = Garage()->GetMergeController();
    ASSERT_FALSE(grid.AllowDelete);
    CarMergeSlot* from = Guide()->GetMergeCarGuide().From();
    ASSERT_NE(from, nullptr);
    const int slot = from->SlotIndex();
    const BigInteger coins = GameDataSystem::Get()->CoinCount();
    Pointer().Drag(Centre(from->ValidateRectTrans().GetNode()),
                   Centre(grid.TrashCanRootRectTrans().GetNode()), 8);
    Frame();
    RunFor(0.5f);
    EXPECT_EQ(GameDataSystem::Get()->CarLevelsOnSlot()[static_cast<size_t>(slot)], 1);
    EXPECT_EQ(GameDataSystem::Get()->CoinCount(), coins);
    EXPECT_FALSE(grid.IsAskingToSell());
    EXPECT_EQ(Active(), GuidanceKind::Merge);
    Follow();
    EXPECT_TRUE(RunUntil([this] { return SavedStep() == 4; }, 3));
}

TEST_F(GuideTest, LeavingTheGarageEndsTheGuidanceAndAReturnStartsOneSeriesOnly) {
    WriteSave(GarageSave(3, {1, 1}));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ASSERT_TRUE(WaitFor(GuidanceKind::Merge, 5));
    // The slot, and the grid below, are kept from before the leave, so the same objects can be
    // checked after it.
    CarMergeSlot* from = Guide()->GetMergeCarGuide().From();
    ASSERT_NE(from, nullptr);
    EXPECT_NE(from->Root().Get<engine::Canvas>(), nullptr) << "the guided slot is lifted above the overlay";
    MergeController& grid = Garage()->GetMergeController();

    // Leaving mid-guidance gives the slots and the grid's rules back and ends the series.
    engine->Procedures().ChangeProcedure<ProcedureMerge>();
    Frame();
    EXPECT_EQ(Active(), GuidanceKind::None);
    EXPECT_FALSE(GuideSystem::Get()->SeriesRunning());
    EXPECT_TRUE(grid.AllowDelete);
    EXPECT_EQ(from->Root().Get<engine::Canvas>(), nullptr);

    // Back in the garage: one series, at the step it left.
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ASSERT_TRUE(WaitFor(GuidanceKind::Merge, 5));
    EXPECT_TRUE(GuideSystem::Get()->SeriesRunning());
    bool secondEnded = false;
    // The routine gets its pointers as parameters, which are copied into the coroutine's own
    // frame; captures would stay in the lambda object and tie the routine to its lifetime.
    auto second = [](GuideSystem* guide, bool* ended) -> engine::Task<> {
        co_await guide->TryStartInitialPurchaseAndMergeCarSeriesGuideAsync();
        *ended = true;
    };
    engine->Routines().Start(second(GuideSystem::Get(), &secondEnded));
    Frame();
    EXPECT_TRUE(secondEnded) << "a second series while one runs ends at once";
    // The first series must have survived the refused second one: following its merge still moves
    // the save from 3 to 4.
    Follow();
    EXPECT_TRUE(RunUntil([this] { return SavedStep() == 4; }, 3));
}

TEST_F(GuideTest, TheSteeringPauseHoldsAgainstTheCollisionSlowDownAndAnIdlePlayerIsReleased) {
    Launch();
    ASSERT_TRUE(WaitFor(GuidanceKind::Control, 60));
    const float slow = SettingUtility::GameSetting().guideControlInFirstRaceTimeScale;
    // Without the collision system nobody would answer the event below, and the time scale would
    // hold for the wrong reason.
    ASSERT_NE(CarCollideSystem::Get(), nullptr);
    // A hit slows time and brings it back to 1 on its own.
    engine->Events().FireNow(nullptr, OnCarCollideEventArgs::Create(nullptr, nullptr));
    RunFor(3);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), slow) << "the collision does not lift the guide's pause";
    // Nobody steers: released after 30 s of real time.
    EXPECT_FALSE(RunUntil([this] { return Active() == GuidanceKind::None; }, 25));
    // The 3 s and 25 s before this make 28 s, still short of the release; these 8 s reach to 36 s,
    // so the 30 s mark falls inside them.
    EXPECT_TRUE(RunUntil([this] { return Active() == GuidanceKind::None; }, 8));
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(SavedStep(), 2);
}

// One row for the level-four guide. The rows differ in race level, cars and coins, while the guide
// step stays at 9, so whatever appears does not come from the steps of the first series.
struct Level4Case {
    int raceLevel;
    std::vector<int> cars;
    int coins;
    GuidanceKind expected;
};

TEST_F(GuideTest, TheLevelFourGuideMergesOrBuysOnlyAtRaceLevelThreeWithTheLevelThreeCar) {
    // At race level 3, {3, 2, 2} has a level-2 pair to merge. {3, 2} has none, so a purchase is
    // asked for, and with 0 coins nothing is. The same cars at race level 2 or 4 get no guidance.
    const std::vector<Level4Case> cases = {
        {3, {3, 2, 2}, 100000, GuidanceKind::Merge}, {3, {3, 2}, 100000, GuidanceKind::QuickPurchase},
        {3, {3, 2}, 0, GuidanceKind::None},          {2, {3, 2, 2}, 100000, GuidanceKind::None},
        {4, {3, 2, 2}, 100000, GuidanceKind::None},
    };
    for (const Level4Case& c : cases) {
        SCOPED_TRACE("race level " + std::to_string(c.raceLevel) + ", " + ::testing::PrintToString(c.cars));
        nlohmann::json save = GarageSave(9, c.cars, c.coins);
        save["raceLevel"] = c.raceLevel;
        // Replaces the 2 that GarageSave writes, so the save agrees with the level-3 car in every
        // row.
        save["maxUnlockCarLevel"] = 3;
        WriteSave(save);
        Launch();
        ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
        if (c.expected == GuidanceKind::None) {
            RunFor(1);
            EXPECT_EQ(Active(), GuidanceKind::None);
        } else {
            ASSERT_TRUE(WaitFor(c.expected, 5));
            if (c.expected == GuidanceKind::Merge) {
                // The guided pair is the two level-2 cars; the level-3 car stands in the first
                // slot but has no partner.
                EXPECT_EQ(Guide()->GetMergeCarGuide().From()->CarLevel(), 2);
            }
            Follow();
            RunFor(1);
        }
        EXPECT_EQ(SavedStep(), 9) << "the level-4 guide saves no step";
        Stop();
    }
}

TEST_F(GuideTest, TheCarCheckTakesEachWantedLevelOnceAndRefusesForbiddenOnes) {
    WriteSave(GarageSave(9, {3, 2, 2, 0, 1}));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    struct Case {
        std::vector<int> must, mustNot;
        bool expected;
    };
    // The garage holds 3, 2, 2 and 1. Each wanted level uses up one car, so {3, 2, 2} fits but {2,
    // 2, 2} fails at the third 2. {3} without {1} fails because a level-1 car is present, and an
    // empty wish list passes as long as no level-4 car is there.
    for (const Case& c : std::vector<Case>{{{3, 2, 2}, {}, true},
                                           {{3, 3}, {}, false},
                                           {{2, 2, 2}, {}, false},
                                           {{3, 1}, {}, true},
                                           {{3}, {1}, false},
                                           {{}, {4}, true}})
        EXPECT_EQ(GuideSystem::CheckCurrentCarsSatisfied(&c.must, c.mustNot), c.expected)
            << ::testing::PrintToString(c.must) << " without " << ::testing::PrintToString(c.mustNot);
    // A null list is refused, unlike the empty one in the last row: no list is not the same as no
    // wishes.
    EXPECT_FALSE(GuideSystem::CheckCurrentCarsSatisfied(nullptr, {}));
    // The return value is the next step, even past the end of the series.
    EXPECT_EQ(GuideSystem::Get()->GuideStepComplete(9), 10);
}

TEST(GuideRules, AStepCannotCompleteWithoutTheSave) {
    // Built on its own, with no game and no save system around it, so there is nowhere to store
    // the step. Completing it must throw and not lose the progress quietly.
    GuideSystem guide;
    EXPECT_THROW(guide.GuideStepComplete(2), GameLogicException);
}

TEST(GuideRules, TheMergeGuidancePicksTheFirstLevelMetTwiceInSlotOrder) {
    struct Case {
        std::vector<int> slots;
        int level;
    };
    // In {2, 1, 3, 1} the levels 2, 1 and 3 are met once, then the second 1 completes a pair and
    // gives 1. A result of 0 means no pair, and zeros in the slots do not form one, so {0, 0}
    // gives 0 as well.
    for (const Case& c :
         std::vector<Case>{{{2, 1, 3, 1}, 1}, {{3, 2, 0, 0, 2}, 2}, {{1, 2, 3}, 0}, {{}, 0}, {{0, 0}, 0}})
        EXPECT_EQ(GuideForm::PickMergeLevel(c.slots), c.level) << ::testing::PrintToString(c.slots);
}

}  // namespace
