/*
 * Runs coroutine tasks on an Engine's routine host, with frames stepped by hand so that the timing
 * is known. Start runs a task at once up to its first wait; Frame and RunFor then move the clock
 * on and resume what is due. The tests cover scaled and real waits, results and exceptions passing
 * from an awaited task to its parent, and routines ended early by Stop, StopAll or destruction of
 * the Task.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The wait suspends the awaiting parent too, so the result reaches it one frame later.
Task<int> Twice(int x) {
    co_await NextFrame();
    co_return x * 2;
}

// The vector is held by reference across the waits, so it must outlive the routine.
Task<> Record(std::vector<int>& out) {
    out.push_back(1);
    int v = co_await Twice(21);
    out.push_back(v);
    co_await WaitSeconds(0.5f);
    out.push_back(3);
}

}  // namespace

TEST(TaskTest, RunsEagerlyAndResumesFrameByFrame) {
    Engine engine;
    std::vector<int> out;
    engine.Routines().Start(Record(out));
    EXPECT_EQ(out, std::vector<int>{1});
    // This frame ends the wait in Twice and the parent goes on at once, pushing 42 and beginning
    // its 0.5 s wait. Another 0.4 s is too short for it; 0.6 s in total is enough.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(out, (std::vector<int>{1, 42}));
    engine.RunFor(0.4f);
    EXPECT_EQ(out.size(), 2u);
    engine.RunFor(0.2f);
    EXPECT_EQ(out, (std::vector<int>{1, 42, 3}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST(TaskTest, RealSecondsIgnoreTimeScale) {
    Engine engine;
    engine.GetTime().SetTimeScale(0.2f);
    int scaled = 0, real = 0;
    // A coroutine lambda reads its captures through the closure object, so the closure stays in a
    // named local that outlives the routine.
    auto waitScaled = [&]() -> Task<> {
        co_await WaitSeconds(1.0f);
        scaled = engine.GetTime().FrameCount();
    };
    auto waitReal = [&]() -> Task<> {
        co_await WaitRealSeconds(1.0f);
        real = engine.GetTime().FrameCount();
    };
    engine.Routines().Start(waitScaled());
    engine.Routines().Start(waitReal());
    // With 0.1 s steps, one real second is up at frame 10. At scale 0.2 a frame adds only 0.02 s
    // of scaled time, so that wait needs 1 / 0.02 = 50 frames.
    engine.RunFor(1.1f, 0.1f);
    EXPECT_EQ(real, 10);
    EXPECT_EQ(scaled, 0);
    engine.RunFor(4.0f, 0.1f);
    EXPECT_EQ(scaled, 50);
}

TEST(TaskTest, StoppingARoutineCancelsTheTaskItAwaits) {
    Engine engine;
    bool childFinished = false;
    auto child = [&]() -> Task<> {
        co_await WaitSeconds(1.0f);
        childFinished = true;
    };
    auto parent = [&]() -> Task<> { co_await child(); };
    int id = engine.Routines().Start(parent());
    engine.Frame(0.1f);
    engine.Routines().Stop(id);
    // Long enough for the child's 1 s wait to have ended, had stopping the parent left it alive.
    engine.RunFor(2.0f);
    EXPECT_FALSE(childFinished);
    EXPECT_FALSE(engine.Routines().IsRunning(id));
}

TEST(TaskTest, ExceptionEndsOnlyThatRoutineAndIsCounted) {
    Engine engine;
    // The counters belong to Log, not to the engine, so counts from earlier tests would carry
    // over.
    Log::ResetCounters();
    // Silences the expected error; the exception is counted all the same.
    Log::SetLevel(LogLevel::None);
    bool otherRan = false;
    auto failing = []() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto other = [&]() -> Task<> {
        co_await NextFrame();
        co_await NextFrame();
        otherRan = true;
    };
    engine.Routines().Start(failing());
    engine.Routines().Start(other());
    engine.RunFor(0.1f);
    Log::SetLevel(LogLevel::Info);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(Log::ExceptionCount(), 1);
}

TEST(TaskTest, WaitUntilDoesNotWaitWhenConditionHolds) {
    Engine engine;
    bool done = false;
    auto routine = [&]() -> Task<> {
        co_await WaitUntil([] { return true; });
        done = true;
    };
    engine.Routines().Start(routine());
    EXPECT_TRUE(done);
}

TEST(TaskTest, NestedTasksReturnValuesAndPassExceptionsUp) {
    Engine engine;
    Log::ResetCounters();
    std::vector<int> out;
    auto failing = []() -> Task<int> {
        co_await NextFrame();
        throw std::runtime_error("deep");
    };
    auto parent = [&]() -> Task<> {
        out.push_back(co_await Twice(5));
        try {
            // Twice(5) ends in frame 1 and this throws in frame 2. The exception surfaces at the
            // co_await, inside the try.
            co_await failing();
        } catch (const std::runtime_error&) {
            out.push_back(-1);
        }
    };
    engine.Routines().Start(parent());
    engine.RunFor(0.1f);
    EXPECT_EQ(out, (std::vector<int>{10, -1}));
    EXPECT_EQ(Log::ExceptionCount(), 0) << "caught by the parent, so nothing is logged";
}

TEST(TaskTest, WhenAllWaitsForTheLongest) {
    Engine engine;
    bool done = false;
    auto wait = [](float s) -> Task<> { co_await WaitSeconds(s); };
    auto all = [&]() -> Task<> {
        std::vector<Task<>> tasks;
        tasks.push_back(wait(0.2f));
        tasks.push_back(wait(0.5f));
        co_await WhenAll(std::move(tasks));
        done = true;
    };
    engine.Routines().Start(all());
    // At 0.4 s only the 0.2 s task is done; at 0.6 s both are.
    engine.RunFor(0.4f, 0.1f);
    EXPECT_FALSE(done);
    engine.RunFor(0.2f, 0.1f);
    EXPECT_TRUE(done);
}

TEST(TaskTest, AWaitBegunDuringTheTickCountsFromTheNextFrame) {
    Engine engine;
    std::vector<long> frames;
    auto routine = [&]() -> Task<> {
        co_await NextFrame();
        frames.push_back(engine.GetTime().FrameCount());
        // This wait begins while frame 1 is still resuming routines. If the same pass picked it
        // up, both entries would be 1.
        co_await NextFrame();
        frames.push_back(engine.GetTime().FrameCount());
    };
    engine.Routines().Start(routine());
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

TEST(TaskTest, FinishedTasksAreNotHostedAndUnknownIdsAreIgnored) {
    Engine engine;
    // An id of 0 means that nothing was hosted, for a finished task and an empty one alike.
    EXPECT_EQ(engine.Routines().Start(CompletedTask()), 0);
    EXPECT_EQ(engine.Routines().Start(Task<>()), 0);
    engine.Routines().Stop(12345);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST(TaskTest, DestroyingAnUnfinishedTaskStopsIt) {
    Engine engine;
    bool finished = false;
    auto routine = [&]() -> Task<> {
        co_await WaitSeconds(0.2f);
        finished = true;
    };
    {
        // Not handed to the host, so this scope owns the coroutine and destroys it 0.1 s into its
        // 0.2 s wait.
        Task<> owned = routine();
        engine.Frame(0.1f);
    }
    engine.RunFor(1.0f);
    EXPECT_FALSE(finished);
}

namespace {

// Stops its own routine (as a procedure change set off by the routine would), then goes on.
Task<> StopOwnRoutine(const int& id, std::vector<std::string>& log) {
    Engine::Current().Routines().Stop(id);
    log.push_back(Engine::Current().Routines().IsRunning(id) ? "still running" : "stopped");
    co_return;
}

// The id is taken by reference because Start returns it only after the routine has reached its
// first wait. Reading it after NextFrame sees the assigned value.
Task<> StopsItself(int mode, const int& id, std::vector<std::string>& log) {
    co_await NextFrame();
    if (mode == 0) {
        co_await StopOwnRoutine(id, log);  // from a task it awaits
    } else {
        Engine::Current().Routines().Stop(id);  // from its own body
        log.push_back("stopped");
    }
    log.push_back("runs on to its next wait");
    if (mode == 2) co_return;  // or ends by itself before waiting again
    co_await NextFrame();
    log.push_back("never");
}

}  // namespace

TEST(TaskTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    for (int mode : {0, 1, 2}) {
        Engine engine;
        std::vector<std::string> log;
        int id = 0;
        id = engine.Routines().Start(StopsItself(mode, id, log));
        engine.RunFor(0.2f, 0.05f);
        // Stop is called while the coroutine is on the stack, so its frame has to live until it
        // suspends or returns. Modes 0 and 1 are cut off at the second wait, before "never".
        EXPECT_EQ(log, (std::vector<std::string>{"stopped", "runs on to its next wait"})) << "mode " << mode;
        EXPECT_FALSE(engine.Routines().IsRunning(id)) << "mode " << mode;
        EXPECT_EQ(engine.Routines().RunningCount(), 0) << "mode " << mode;
    }
}

TEST(TaskTest, StopAllEndsRoutinesOldestFirst) {
    Engine engine;
    std::vector<int> ended;
    struct Note {
        std::vector<int>& ended;
        int n;
        // Runs when the coroutine frame is destroyed, so the vector records the order in which the
        // routines ended.
        ~Note() { ended.push_back(n); }
    };
    auto routine = [&](int n) -> Task<> {
        Note note{ended, n};
        co_await WaitSeconds(10);
    };
    for (int n = 1; n <= 20; ++n) engine.Routines().Start(routine(n));
    engine.Routines().StopAll();
    std::vector<int> expected(20);
    for (int n = 1; n <= 20; ++n) expected[static_cast<size_t>(n) - 1] = n;
    EXPECT_EQ(ended, expected);
}
