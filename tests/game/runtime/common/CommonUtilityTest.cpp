/*
 * Exercises the static helpers of CommonUtility against a small engine with a fixed seed. The
 * helpers take no engine argument and reach the generator, screen, routines and procedures through
 * global access, so each test sets up the modules it needs and then calls them. The clock and the
 * log sink are global too and must be put back after use, or they would carry over into later
 * tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/SystemEntry.h"

using namespace game;

namespace {

class CommonUtilityTest : public ::testing::Test {
protected:
    // An empty function restores the real clock, even when a test stops early with the clock still
    // pinned.
    void TearDown() override { CommonUtility::SetUtcClock({}); }
    // Must stay above the screen member, which is created from it. The fixed seed makes the random
    // tests repeat the same draws on each run.
    engine::Engine engine{42};
    engine::Screen& screen = engine.AddModule<engine::Screen>(engine::FramePhase::Input);
};

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

}  // namespace

TEST_F(CommonUtilityTest, PlaceSuffixes) {
    struct Case {
        int place;
        const char* suffix;
    };
    for (auto [place, suffix] : {Case{1, "st"},
                                 {2, "nd"},
                                 {3, "rd"},
                                 {4, "th"},
                                 {0, "th"},
                                 {11, "th"},
                                 {21, "th"},
                                 {22, "th"},
                                 {-1, "th"}}) {
        EXPECT_EQ(CommonUtility::GetPlaceSuffix(place), suffix) << place;
    }
}

TEST_F(CommonUtilityTest, ShuffleKeepsTheElementsAndTheHeadBeforeTheStart) {
    auto list = Iota(20);
    // Positions 0 to 4 stay as they are and the fifteen from 5 to 19 are mixed.
    CommonUtility::ShuffleArray(list, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], i);
    // Sorting a copy and comparing it with the original range exposes a value that was lost or
    // doubled.
    auto sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(20));
    EXPECT_NE(list, Iota(20)) << "fifteen elements almost surely move";
}

TEST_F(CommonUtilityTest, ShuffleEdgesLeaveTheListAlone) {
    struct Case {
        int count;
        int start;
    };
    // Each of these leaves fewer than two elements to mix: start 9 of 10 leaves one, 10 leaves
    // none, and 99 lies past the end.
    for (auto [count, start] : {Case{10, 9}, {10, 10}, {10, 99}, {1, 0}, {0, 0}}) {
        auto list = Iota(count);
        CommonUtility::ShuffleArray(list, start);
        EXPECT_EQ(list, Iota(count)) << "count " << count << " start " << start;
    }
    auto all = Iota(10);
    CommonUtility::ShuffleArray(all, -3);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Iota(10)) << "a negative start shuffles the whole list safely";
}

TEST_F(CommonUtilityTest, ShuffleIsTheSameForTheSameSeed) {
    auto shuffled = [&](uint64_t seed) {
        // Seeding before each shuffle makes the result depend on the seed alone, not on what was
        // drawn earlier.
        engine.GetRandom().SetSeed(seed);
        auto list = Iota(12);
        CommonUtility::ShuffleArray(list, 0);
        return list;
    };
    EXPECT_EQ(shuffled(3), shuffled(3));
    EXPECT_NE(shuffled(3), shuffled(4));
}

// Every order of three elements equally often: a shuffle that draws each swap partner from the
// whole range instead of the elements not yet placed favours some orders (4 or 5 in 27 each).
TEST_F(CommonUtilityTest, ShuffleGivesEveryOrderEquallyOften) {
    constexpr int kShuffles = 12000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < kShuffles; ++i) {
        auto list = Iota(3);
        CommonUtility::ShuffleArray(list, 0);
        ++seen[list];
    }
    // An order that never came up has no entry in the map and would add nothing to the sum below,
    // so all six must be present first.
    ASSERT_EQ(seen.size(), 6u);
    // Chi-square over the six orders; 20.5 is the 0.1 % bound for five degrees of freedom (the
    // biased shuffle scores over 100 here).
    const double expected = kShuffles / 6.0;
    double chiSquare = 0;
    // With 2000 expected per order, one that came up 2100 times adds 100 * 100 / 2000 = 5.
    for (const auto& [order, count] : seen) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 20.5);
}

// Half and half: 10 000 draws land within four standard deviations (50 each) of 5 000; a 70/30
// coin would give 7 000.
TEST_F(CommonUtilityTest, RandomBooleanSplitsEvenly) {
    int trues = 0;
    for (int i = 0; i < 10000; ++i) trues += CommonUtility::RandomBoolean() ? 1 : 0;
    EXPECT_GT(trues, 4800);
    EXPECT_LT(trues, 5200);
}

TEST_F(CommonUtilityTest, ScreenShapes) {
    struct Case {
        int width, height;
        engine::Screen::Rect safe;
        bool wide, notch;
    };
    // A width to height ratio of 9:16 (0.5625) is not wide, while 3:4 (0.75) is. In the third row
    // the safe area ends at 102 + 2202 = 2304 of 2436, leaving 132 pixels cut off at the other
    // end.
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, false, false},   // 9:16 phone
        {1536, 2048, {0, 0, 1536, 2048}, true, false},    // 3:4 tablet
        {1125, 2436, {0, 102, 1125, 2202}, false, true},  // 9:19.5 phone with a notch
        {2436, 1125, {132, 0, 2172, 1125}, true, true},   // the same phone on its side
    };
    for (const Case& c : cases) {
        screen.width = c.width;
        screen.height = c.height;
        screen.safeArea = c.safe;
        EXPECT_EQ(CommonUtility::IsWidthLayout(), c.wide) << c.width << "x" << c.height;
        EXPECT_EQ(CommonUtility::ScreenHaveNotch(), c.notch) << c.width << "x" << c.height;
    }
}

TEST_F(CommonUtilityTest, EnumEntryCounts) {
    enum class Fruit { Apple, Pear, Plum, Count };
    // The closing Count entry is not counted itself: Apple, Pear and Plum give 3.
    EXPECT_EQ(CommonUtility::GetEnumEntryCount<Fruit>(), 3);
    EXPECT_EQ(CommonUtility::GetEnumEntryCount<CarSource>(), 4);
    EXPECT_EQ(CommonUtility::GetEnumEntryCount<GraphicQuality>(), 3);
}

TEST_F(CommonUtilityTest, UtcClockCanBePinned) {
    const int64_t now = CommonUtility::NowUtcTimeStamp();
    EXPECT_GT(now, 1600000000);  // after 2020
    CommonUtility::SetUtcClock([] { return int64_t{1700000000}; });
    EXPECT_EQ(CommonUtility::NowUtcTimeStamp(), 1700000000);
    CommonUtility::SetUtcClock({});
    // Greater or equal, because the clock counts whole seconds and both readings may fall into the
    // same one.
    EXPECT_GE(CommonUtility::NowUtcTimeStamp(), now);
}

TEST_F(CommonUtilityTest, RoutinesRunOnTheGlobalHostAndNullOnesAreIgnored) {
    int steps = 0;
    auto routine = [&]() -> engine::Task<> {
        ++steps;
        co_await engine::NextFrame();
        ++steps;
        co_await engine::NextFrame();
        ++steps;
    };
    const int id = CommonUtility::StartRoutine(routine());
    EXPECT_NE(id, 0);
    engine.Frame(0.1f);
    // The first step runs when the routine starts and the second when the frame resumes it. The
    // routine is then stopped at its second wait, so the third step never happens.
    EXPECT_EQ(steps, 2);
    CommonUtility::StopRoutine(id);
    engine.Frame(0.1f);
    EXPECT_EQ(steps, 2);
    // An empty task gets id 0, which stands for no routine. Stopping 0, or an id that was already
    // stopped, must do nothing.
    EXPECT_EQ(CommonUtility::StartRoutine(engine::Task<>()), 0);
    CommonUtility::StopRoutine(0);
    CommonUtility::StopRoutine(id);
}

TEST_F(CommonUtilityTest, WaitForAnimationResumesWhenItEnds) {
    auto& tweens = engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens, engine.GetTime());
    float value = 0;
    auto anim = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f);
    bool done = false;
    auto routine = [&]() -> engine::Task<> {
        co_await CommonUtility::WaitForAnimation(anim);
        done = true;
    };
    CommonUtility::StartRoutine(routine());
    engine.Frame(0.1f);
    EXPECT_FALSE(done);
    // Together with the first frame this makes 0.4 s, past the 0.3 s the animation lasts, so the
    // waiting routine has a frame left in which to resume.
    engine.RunFor(0.3f, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(CommonUtilityTest, RaceShortcutsAnswerNothingOutsideARace) {
    // The fixture registers no race systems, so each lookup has to cope with finding none.
    EXPECT_EQ(CommonUtility::CurrentRaceLocalPlayerCar(), nullptr);
    EXPECT_EQ(CommonUtility::CurrentRaceCamera(), nullptr);
    EXPECT_EQ(CommonUtility::GetCurrentMatchAllRoads(), nullptr);
    EXPECT_EQ(CommonUtility::GetCurrentMatchRaceRoads(), nullptr);
    EXPECT_EQ(CommonUtility::GetCurrentMatchAis(), nullptr);
    EXPECT_FALSE(CommonUtility::IsCurrentRaceEvaluation());
}

TEST_F(CommonUtilityTest, EmptyCarSlotAmongTheUsableSlotsOfTheSaveData) {
    // Silences the log for this test; the empty sink at the end puts the default back.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    SystemEntry systems;
    EXPECT_FALSE(CommonUtility::ThereIsEmptyCarSlot()) << "no save data";
    auto* data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
    // The number of usable slots is asked from the save data, so the test does not depend on a
    // fixed count. Level 1 fills a slot and level 0 empties it.
    const int usable = data->TotalMergeSlotCount();
    EXPECT_TRUE(CommonUtility::ThereIsEmptyCarSlot());
    for (int i = 0; i < usable; ++i) data->SetSlotCarLevel(i, 1);
    EXPECT_FALSE(CommonUtility::ThereIsEmptyCarSlot()) << "slots past the usable ones do not count";
    // Emptying the last usable slot checks the upper edge of the search: index usable - 1 still
    // counts.
    data->SetSlotCarLevel(usable - 1, 0);
    EXPECT_TRUE(CommonUtility::ThereIsEmptyCarSlot());
    engine::Log::SetSink({});
}

TEST_F(CommonUtilityTest, AtMergeSceneWhileTheGarageProcedureIsCurrent) {
    struct Other final : engine::ProcedureBase {
        const char* Name() const override { return "Other"; }
    };
    auto& procedures = engine.Procedures();
    procedures.Add(std::make_unique<Other>());
    procedures.Add(std::make_unique<ProcedureMerge>());
    // Asked before any procedure has started, when there is no current one to compare with.
    EXPECT_FALSE(CommonUtility::IsAtMergeScene());
    procedures.Start<Other>();
    EXPECT_FALSE(CommonUtility::IsAtMergeScene());
    procedures.ChangeProcedure<ProcedureMerge>();
    EXPECT_TRUE(CommonUtility::IsAtMergeScene());
}
