/*
 * Drives tweens by running engine frames of fixed length and reading the values that their setters
 * write. A tween gets its start through a getter, and its handle sets it up, pauses, completes or
 * kills it. Sequences place tweens and callbacks on one timeline, and routines can wait for a
 * tween to end. Most callbacks refer to locals of the test, so those locals have to live as long
 * as the tweens that use them can still run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using Ease = EasingFunction::Ease;

namespace {

// In seconds: a tween of duration 1 takes ten frames.
constexpr float kStep = 0.1f;

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    TweenManager& tweens = engine.AddModule<TweenManager>(FramePhase::Tweens, engine.GetTime());

    // A linear 0 -> end tween of `value`.
    TweenHandle Linear(float& value, float end, float duration) {
        // The lambdas refer to the caller's float, which must outlive the tween. No start value is
        // passed; it is read through the getter.
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    void Frames(int count, float step = kStep) {
        for (int i = 0; i < count; ++i) engine.Frame(step);
    }
};

}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
    float value = 0;
    auto h = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    Frames(5);
    // Out-quad at half time is 1 - 0.5² = 0.75, so 7.5 of 10.
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    Frames(5);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    float value = 0;
    Linear(value, 1, 1);
    // Making the tween writes nothing; the next frame then moves it by a whole step.
    EXPECT_EQ(value, 0);
    engine.Frame(kStep);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
}

TEST_F(TweenTest, VectorAndColourTweens) {
    glm::vec2 v2(0);
    glm::vec4 colour(1, 1, 1, 0);
    tweens.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(1, 0, 0, 1), 1.0f)
        .SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(v2.x, 1, 1e-4f);
    EXPECT_NEAR(v2.y, 2, 1e-4f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItBegins) {
    float value = 0;
    std::vector<std::string> log;
    Linear(value, 10, 1).SetDelay(0.5f).OnStart([&] { log.push_back("start"); });
    Frames(3);
    value = 5;  // changed during the delay: the tween starts from here
    // These frames reach the end of the 0.5 s delay. The start is read now, as 5, so half the
    // duration later the value is 7.5; a start of 0 read at creation would give 5.
    Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_NEAR(value, 5, 1e-4f);
    Frames(5);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, CustomCurveReplacesTheEase) {
    float value = 0;
    // SetEase also takes a curve or a plain function. The constant curve gives 0.3 of the way to
    // 10, so 3, and the function below gives 0.5² of 10, so 2.5.
    Linear(value, 10, 1).SetEase(AnimationCurve::Constant(0, 1, 0.3f));
    Frames(5);
    EXPECT_NEAR(value, 3, 1e-4f);
    float other = 0;
    Linear(other, 10, 1).SetEase([](float t) { return t * t; });
    Frames(5);
    EXPECT_NEAR(other, 2.5f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    float restart = 0, yoyo = 0, endless = 0;
    int restartDone = 0;
    auto r = Linear(restart, 1, 1).SetLoops(3, LoopType::Restart).OnComplete([&] { ++restartDone; });
    auto y = Linear(yoyo, 1, 1).SetLoops(2, LoopType::Yoyo);
    auto e = Linear(endless, 1, 1).SetLoops(-1, LoopType::Yoyo);
    // At 1.5 s both are halfway through their second round and look alike. At 1.8 s they part: the
    // restarted one is at 0.8, the one going back at 0.2.
    Frames(15);
    EXPECT_NEAR(restart, 0.5f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.5f, 1e-3f);
    Frames(3);
    EXPECT_NEAR(restart, 0.8f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.2f, 1e-3f) << "second round goes back";
    Frames(2);
    EXPECT_FLOAT_EQ(yoyo, 0) << "a yo-yo pair ends where it started";
    EXPECT_FALSE(y.IsActive());
    Frames(10);
    EXPECT_FLOAT_EQ(restart, 1);
    EXPECT_EQ(restartDone, 1);
    EXPECT_FALSE(r.IsActive());
    // A loop count of -1 has no end of its own, yet Complete still finishes such a tween.
    Frames(100);
    EXPECT_TRUE(e.IsActive());
    e.Complete();
    EXPECT_FALSE(e.IsActive());
}

TEST_F(TweenTest, KillByTargetFiresKillNotComplete) {
    float a = 0, b = 0;
    int target = 0, other = 0;
    std::vector<std::string> log;
    Linear(a, 1, 1).SetTarget(&target).OnComplete([&] { log.push_back("a complete"); }).OnKill([&] {
        log.push_back("a kill");
    });
    Linear(b, 1, 1).SetTarget(&other);
    Frames(3);
    EXPECT_TRUE(tweens.IsTweening(&target));
    // Returns how many tweens were killed; the one with the other target runs on to its end.
    EXPECT_EQ(tweens.KillByTarget(&target), 1);
    EXPECT_EQ(log, std::vector<std::string>{"a kill"});
    EXPECT_FALSE(tweens.IsTweening(&target));
    const float stoppedAt = a;
    Frames(20);
    EXPECT_FLOAT_EQ(a, stoppedAt) << "a killed tween stays where it stopped";
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresCompleteThenKill) {
    float value = 0;
    std::vector<std::string> log;
    auto h = Linear(value, 4, 2).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
    });
    Frames(2);
    h.Complete();
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(h.IsActive());

    float killedAtEnd = 0;
    std::vector<std::string> log2;
    auto k = Linear(killedAtEnd, 3, 1).OnComplete([&] { log2.push_back("complete"); });
    // Passing true finishes the tween first, so the end value is written and the complete callback
    // fires.
    k.Kill(true);
    EXPECT_FLOAT_EQ(killedAtEnd, 3);
    EXPECT_EQ(log2, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEnded) {
    float value = 0;
    auto h = Linear(value, 1, 0.2f);
    Frames(3);
    ASSERT_FALSE(h.IsActive());
    // On an ended tween the setters still return a handle for chaining but change nothing. FAIL
    // would run if the callback were attached and then fired by Complete below.
    h.SetEase(Ease::EaseInBack).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
    h.Kill();
    h.Complete();
    h.Pause();
    EXPECT_EQ(h.Duration(), 0);
    EXPECT_FALSE(TweenHandle().IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweenKeepsRealTimeUnderSlowMotion) {
    engine.GetTime().SetTimeScale(0.2f);
    float scaled = 0, unscaled = 0;
    auto s = Linear(scaled, 1, 1);
    auto u = Linear(unscaled, 1, 1).SetIgnoreTimeScale();
    // One second of real time is 0.2 s of scaled time, so the scaled tween needs 50 frames in all:
    // these 10, then 39, then 1.
    Frames(10);
    EXPECT_FLOAT_EQ(unscaled, 1);
    EXPECT_FALSE(u.IsActive());
    EXPECT_NEAR(scaled, 0.2f, 1e-3f);
    Frames(39);
    EXPECT_TRUE(s.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_FALSE(s.IsActive()) << "the scaled tween takes five times as long";
}

TEST_F(TweenTest, PauseHoldsTheTween) {
    float value = 0;
    auto h = Linear(value, 1, 1);
    Frames(2);
    h.Pause();
    Frames(5);
    // Two frames of movement; the five frames spent paused do not count, so two more after Play
    // give 0.4.
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Frames(2);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
}

TEST_F(TweenTest, SequenceOrdersAppendJoinInsertIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    // The returned lambda keeps its own copy of the text, since the parameter is gone when the
    // callback fires, and refers to the shared log.
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    auto seq = tweens.Sequence();
    seq.Append(Linear(a, 1, 1).OnComplete(note("a done")));
    seq.Join(Linear(b, 1, 0.5f).OnComplete(note("b done")));
    seq.AppendCallback(note("callback at 1"));
    seq.AppendInterval(0.5f);
    seq.Append(Linear(c, 1, 1).OnComplete(note("c done")));
    seq.InsertCallback(0.25f, note("inserted at 0.25"));
    seq.OnComplete(note("sequence done"));
    // Item a runs from 0 to 1 s and b beside it from 0 to 0.5. The callback sits at 1, the
    // interval lasts until 1.5, and c runs from there to 2.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Frames(5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 1.0f, 1e-4f) << "joined: runs beside the first";
    EXPECT_EQ(c, 0) << "later items have not started";
    Frames(10);
    EXPECT_NEAR(c, 0, 1e-4f) << "the interval holds the last item back";
    Frames(5);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    Frames(5);
    // Callbacks fire by their place on the timeline, not in the order they were added: the one at
    // 0.25 was added last of the items but comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"inserted at 0.25", "b done", "a done", "callback at 1",
                                             "c done", "sequence done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, InsertPlacesAtAnAbsoluteTimeAndPrependShiftsEverything) {
    float a = 0, b = 0;
    auto seq = tweens.Sequence();
    seq.Append(Linear(a, 1, 1));
    seq.Insert(0.5f, Linear(b, 1, 1));
    seq.PrependInterval(1);
    // Before the shift a covers 0 to 1 and b covers 0.5 to 1.5. Prepending one second moves them
    // to 1 to 2 and 1.5 to 2.5, so at 1.5 s a is halfway and b is just starting.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 0.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(TweenTest, LoopingSequenceReplaysItsItemsAndCallbacks) {
    float a = 0;
    int calls = 0;
    auto seq = tweens.Sequence();
    seq.Append(Linear(a, 1, 1));
    seq.AppendCallback([&] { ++calls; });
    seq.SetLoops(3, LoopType::Restart);
    Frames(15);
    // At 1.5 s only the first round has passed its end, where the callback sits.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(a, 0.5f, 1e-4f) << "the item starts over from its first start value";
    Frames(15);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsItemsAndATweenAlreadyPlayingIsNotTaken) {
    float a = 0, late = 0;
    int kills = 0;
    auto playing = Linear(late, 1, 1);
    // This frame sets the tween going, which is what makes the later Append leave it out. The
    // sequence then lasts 1 s instead of 2, and killing it does not touch this tween.
    Frames(1);
    auto seq = tweens.Sequence();
    auto item = Linear(a, 1, 1).OnKill([&] { ++kills; });
    seq.Append(item);
    seq.Append(playing);
    EXPECT_FLOAT_EQ(seq.Duration(), 1) << "a tween that already plays stays on its own";
    Frames(2);
    seq.Kill();
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(item.IsActive());
    EXPECT_TRUE(playing.IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnce) {
    int calls = 0;
    tweens.DelayedCall(0.3f, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    // Passes the 0.3 s mark and runs on well beyond it, so a repeated call would show in the
    // count.
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayBuildAndKillTweens) {
    float a = 0, b = 0;
    TweenHandle second;
    // The new tween is made while the manager is in the middle of a frame, and the OnUpdate below
    // kills another tween in the same situation. Both have to work without upsetting the update in
    // progress.
    Linear(a, 1, 0.2f).OnComplete([&] { second = Linear(b, 1, 0.2f); });
    auto doomed = Linear(b, 5, 10);
    Linear(a, 1, 0.1f).OnUpdate([&] { doomed.Kill(); });
    Frames(2);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_TRUE(second.IsActive());
    Frames(3);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenEnds) {
    // The level is set through a static call and not on the fixture, so it is put back below
    // before the checks.
    Log::SetLevel(LogLevel::None);
    float value = 0;
    bool killed = false;
    Linear(value, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); }).OnKill([&] {
        killed = true;
    });
    Frames(2);
    Log::SetLevel(LogLevel::Info);
    // The kill callback still has to run after the complete callback threw, and the end value has
    // been written by then.
    EXPECT_TRUE(killed);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, NodeTweensMoveScaleAndRotate) {
    Node node("box");
    NodeTween::Scale(node, 2.0f, 1).SetEase(Ease::Linear);
    NodeTween::LocalMove(node, {0, 0, 10}, 1).SetEase(Ease::Linear);
    NodeTween::LocalRotate(node, {0, 90, 0}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(node.LocalPosition().z, 5, 1e-4f);
    EXPECT_NEAR(node.LocalEulerAngles().y, 45, 1e-2f);
    // No target is set in this test, so the count of 3 shows that the NodeTween helpers register
    // the node as target themselves.
    EXPECT_EQ(tweens.KillByTarget(&node), 3);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    Node node("box");
    node.SetLocalPosition({1, 2, 3});
    float largest = 0;
    NodeTween::PunchScale(node, {0.5f, 0.5f, 0.5f}, 1, 6, 0.5f).OnUpdate([&] {
        largest = std::max(largest, node.LocalScale().x);
    });
    NodeTween::ShakeLocalPosition(node, 1, {1, 1, 0}, 10, 90, true);
    // Still inside the one-second shake, so the position must differ from the start. The eight
    // frames after it go one past the end.
    Frames(3);
    EXPECT_NE(node.LocalPosition(), glm::vec3(1, 2, 3));
    Frames(8);
    // Proves that the punch did move the scale, which the check for a final scale of 1 could not
    // tell.
    EXPECT_GT(largest, 1.2f);
    EXPECT_NEAR(node.LocalScale().x, 1, 1e-5f);
    EXPECT_NEAR(node.LocalPosition().x, 1, 1e-5f);
    EXPECT_NEAR(node.LocalPosition().y, 2, 1e-5f);
    EXPECT_NEAR(node.LocalPosition().z, 3, 1e-5f);
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeed) {
    auto run = [](uint64_t seed) {
        // The seed has to be set before the shake is made and moved, so that both draw from the
        // same random sequence.
        Engine::Current().GetRandom().SetSeed(seed);
        glm::vec3 v(0);
        TweenManager::Current().Shake([&] { return v; }, [&](glm::vec3 x) { v = x; }, 1, {1, 1, 1});
        for (int i = 0; i < 4; ++i) Engine::Current().Frame(kStep);
        // The tween refers to the local v and still has 0.6 s to run, so it has to be gone before
        // the lambda returns. The value is therefore taken in mid-shake, where different seeds
        // give different positions.
        TweenManager::Current().KillAll();
        return v;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(TweenTest, BezierPathEndsOnItsLastPointAtEvenSpeed) {
    Node node("flyer");
    // A straight line written as a Bezier with uneven control points: even speed still halves it.
    NodeTween::CubicBezierPath(node, {{1, 0, 0}, {1.2f, 0, 0}, {4, 0, 0}}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(node.Position().x, 2, 0.05f);
    Frames(5);
    EXPECT_NEAR(node.Position().x, 4, 1e-4f);
}

namespace {

// The handle is taken by value and so lives in the coroutine, but the log is a reference and must
// outlive the routine.
Task<> AwaitTween(TweenHandle h, std::vector<std::string>& log) {
    log.push_back("waiting");
    co_await h;
    log.push_back("resumed");
}

}  // namespace

TEST_F(TweenTest, RoutinesAwaitCompletionOrKill) {
    float a = 0, b = 0;
    std::vector<std::string> logA, logB, logDone;
    auto ta = Linear(a, 1, 0.5f);
    auto tb = Linear(b, 1, 5);
    engine.Routines().Start(AwaitTween(ta, logA));
    engine.Routines().Start(AwaitTween(tb, logB));
    // Reaches the end of the 0.5 s tween while the 5 s one is still running.
    Frames(5);
    EXPECT_EQ(logA, (std::vector<std::string>{"waiting", "resumed"}));
    EXPECT_EQ(logB, std::vector<std::string>{"waiting"});
    tb.Kill();
    EXPECT_EQ(logB, (std::vector<std::string>{"waiting", "resumed"})) << "resumes inside the kill";
    engine.Routines().Start(AwaitTween(ta, logDone));
    EXPECT_EQ(logDone, (std::vector<std::string>{"waiting", "resumed"})) << "an ended tween does not wait";
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(TweenTest, StoppingAWaitingRoutineLeavesTheTweenAlone) {
    float a = 0;
    std::vector<std::string> log;
    auto t = Linear(a, 1, 0.5f);
    const int id = engine.Routines().Start(AwaitTween(t, log));
    Frames(1);
    // The tween still completes later on, and must not resume the routine that was waiting for it.
    engine.Routines().Stop(id);
    Frames(10);
    EXPECT_EQ(log, std::vector<std::string>{"waiting"});
    EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(TweenTest, AwaitingATweenInsideASequenceEndsWithThatTween) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    auto first = Linear(a, 1, 0.5f);
    auto seq = tweens.Sequence();
    seq.Append(first);
    seq.Append(Linear(b, 1, 1));
    engine.Routines().Start(AwaitTween(first, log));
    // At 0.6 s the first item has ended, while the sequence runs until 1.5 s.
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resumed"}));
    EXPECT_TRUE(seq.IsActive());
}

namespace {

Task<> AwaitTweenThenKill(TweenHandle awaited, TweenHandle other, std::vector<std::string>& log) {
    co_await awaited;
    other.Kill();
    log.push_back("killed the other");
}

}  // namespace

// Killing from outside a frame used to sweep the killed tween away while its own kill callback
// and waiting routines were still being run on it.
TEST_F(TweenTest, KillCallbacksAndResumedRoutinesMayKillOtherTweens) {
    float a = 0, b = 0, c = 0;
    auto other = Linear(b, 1, 5);
    // This callback kills a second tween while the kill of the first is still under way; a waiting
    // routine below then does the same to a third.
    auto first = Linear(a, 1, 5).OnKill([&] { other.Kill(); });
    auto third = Linear(c, 1, 5);
    std::vector<std::string> log;
    engine.Routines().Start(AwaitTweenThenKill(first, third, log));
    engine.Routines().Start(AwaitTween(first, log));
    first.Kill();
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(third.IsActive());
    // The first routine logs nothing before it waits, so "waiting" comes from the second one. On
    // the kill they resume in the order in which they began to wait.
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "killed the other", "resumed"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);

    float d = 0;
    auto doomed = Linear(d, 1, 5);
    // Complete also runs the update callback, so doomed is killed without a frame. Both tweens
    // write d, and it ends on the 2 of the completed one.
    Linear(d, 2, 5).OnUpdate([&] { doomed.Kill(); }).Complete();
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_FLOAT_EQ(d, 2);
}

namespace {

// The id is a reference because Start returns it only after the routine has begun; a copy would
// still hold 0.
Task<> AwaitTweenThenStopItself(TweenHandle awaited, const int& id, std::vector<std::string>& log) {
    co_await awaited;
    Engine::Current().Routines().Stop(id);
    log.push_back("stopped itself");
    // Stopping itself does not cut the routine off at once: it runs on to this wait, which logs
    // the line above, and is not resumed after it.
    co_await NextFrame();
    log.push_back("never");
}

}  // namespace

TEST_F(TweenTest, ARoutineResumedByAKillMayStopItself) {
    float a = 0;
    auto t = Linear(a, 1, 5);
    std::vector<std::string> log;
    int id = 0;
    id = engine.Routines().Start(AwaitTweenThenStopItself(t, id, log));
    t.Kill();
    // Gives the stopped routine several frames in which it would log again if it were still
    // scheduled.
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"stopped itself"});
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}
