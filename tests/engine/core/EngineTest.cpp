/*
 * Checks the engine's core: module order and failure, the single-instance rule, time scaling,
 * seeded random numbers, the record pool and uncapped frames. The module tests add numbered probes
 * that write each update and shutdown to a shared journal, then compare the journal with the
 * expected order. Each test makes its own engine or pool, because a second engine cannot exist
 * beside a live one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ReferencePool.h"
#include "engine/events/EventBus.h"

using namespace engine;

namespace {

// Global because shutdown lines are written while an engine is being destroyed, so the journal has
// to outlive it. The fixture empties it before each test.
std::vector<std::string> gJournal;

// The number makes each probe a type of its own, as modules are looked up by type.
template <int N>
class Probe final : public Module {
public:
    void Update(const Time&) override {
        gJournal.push_back("update " + std::to_string(N));
        // The hook runs after the journal entry, so an update that throws still leaves its line.
        if (onUpdate) onUpdate();
    }
    void Shutdown() override { gJournal.push_back("shutdown " + std::to_string(N)); }
    std::function<void()> onUpdate;
};

// Clearing leaves the count standing, so it tells how often the pool has cleared this record.
class Counted final : public Reference {
public:
    void Clear() override { ++clears; }
    int clears = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal.clear(); }
};

}  // namespace

TEST_F(EngineTest, ModulesRunInPhaseOrderAndShutDownInReverseOfAddition) {
    {
        // The render probe is added first. Updates give 1 then 2 because input comes before
        // render, and shutdown gives 1 then 2 because it reverses the order of addition.
        Engine engine;
        engine.AddModule<Probe<2>>(FramePhase::Render);
        engine.AddModule<Probe<1>>(FramePhase::Input);
        engine.Frame(0.1f);
        EXPECT_EQ(gJournal, (std::vector<std::string>{"update 1", "update 2"}));
        gJournal.clear();
    }
    // The engine was destroyed at the end of the scope above, which is what shut the modules down.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"shutdown 1", "shutdown 2"}));
}

TEST_F(EngineTest, AModuleAddedDuringAFrameStartsWithTheNextAndNothingRunsTwice) {
    Engine engine;
    auto& late = engine.AddModule<Probe<2>>(FramePhase::Render);
    late.onUpdate = [&] {
        // The new module belongs to an earlier phase than the one running, so it has missed its
        // turn in this frame. The lookup keeps the second frame from adding it again.
        if (!engine.Get<Probe<1>>()) engine.AddModule<Probe<1>>(FramePhase::Input);
    };
    engine.Frame(0.1f);
    EXPECT_EQ(gJournal, std::vector<std::string>{"update 2"});
    gJournal.clear();
    engine.Frame(0.1f);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"update 1", "update 2"}));
}

TEST_F(EngineTest, AThrowingModuleIsLoggedAndTheFrameGoesOn) {
    Log::ResetCounters();
    // The exception is expected, so its output is silenced; it is still counted. The level is put
    // back afterwards, as it is shared with later tests.
    Log::SetLevel(LogLevel::None);
    Engine engine;
    engine.AddModule<Probe<1>>(FramePhase::Input).onUpdate = [] { throw std::runtime_error("broken"); };
    engine.AddModule<Probe<2>>(FramePhase::Render);
    engine.Frame(0.1f);
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"update 1", "update 2"}));
    EXPECT_EQ(Log::ExceptionCount(), 1);
}

TEST_F(EngineTest, OnlyOneEngineAtATime) {
    Engine engine;
    EXPECT_TRUE(Engine::Exists());
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_THROW(Engine second, std::logic_error);
    // The engine brings an event bus of its own, so a second module of that type is refused.
    EXPECT_THROW(engine.AddModule<EventBus>(FramePhase::Events, engine.Pool()), std::logic_error);
}

TEST_F(EngineTest, TimeScalesGameTimeButNotRealTimeAndClampsLongFrames) {
    Engine engine;
    engine.GetTime().SetTimeScale(0.5f);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.1f);
    engine.Frame(5.0f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), Time::kMaximumDeltaTime);
    // A negative scale becomes zero, so game time can stop but not run backwards.
    engine.GetTime().SetTimeScale(-1);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0);
}

TEST_F(EngineTest, AHeldTimeScaleWinsOverOtherWritersUntilItIsReleased) {
    Engine engine;
    Time& time = engine.GetTime();
    time.HoldTimeScale(0.2f);
    time.SetTimeScale(0.7f);  // another writer, say a slow-down of its own
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.2f);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.02f);
    // The 0.7 written during the hold was remembered, and takes effect only now.
    time.ReleaseTimeScale();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.7f);
}

TEST_F(EngineTest, RandomIsDeterministicPerSeedAndStaysInRange) {
    Random a(5), b(5), c(6);
    // A temporary is used for seed 5 so that a and b both stay at the start of their sequences for
    // the comparison below.
    EXPECT_NE(Random(5).NextUInt(), c.NextUInt());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    for (int i = 0; i < 100; ++i) {
        const int r = a.Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
        const float v = a.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const int inclusive = a.RangeInclusive(-2, 2);
        EXPECT_GE(inclusive, -2);
        EXPECT_LE(inclusive, 2);
    }
    EXPECT_EQ(a.Range(4, 4), 4) << "an empty range gives its start";
}

TEST_F(EngineTest, ReferencePoolReusesClearedRecordsByType) {
    ReferencePool pool;
    Counted* first = pool.Acquire<Counted>();
    pool.Release(first);
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.Acquire<Counted>(), first);
    EXPECT_EQ(pool.FreeCount(), 0);
    pool.Release(nullptr);
    pool.Release(first);
    EXPECT_EQ(pool.CreatedCount(), 1);
}

// Uncapped frames end when asked, and by themselves after a while: a launch stuck on a step must
// not leave the window spinning without rest.
TEST_F(EngineTest, UncappedFramesEndWhenAskedOrByThemselves) {
    Engine engine;
    EXPECT_FALSE(engine.UncappedFrames());
    engine.SetUncappedFrames(true);
    engine.RunFor(1.0f);
    EXPECT_TRUE(engine.UncappedFrames());
    engine.SetUncappedFrames(false);
    EXPECT_FALSE(engine.UncappedFrames());
    engine.SetUncappedFrames(true);
    // Running half a second past the limit means the exact frame of the cut-off does not matter.
    engine.RunFor(static_cast<float>(Engine::kUncappedSeconds) + 0.5f);
    EXPECT_FALSE(engine.UncappedFrames());
}
