/*
 * Times two engine paths on a bare Engine: whole frames that advance many looping tweens, and the
 * firing and dispatch of one pooled event to four listeners. Tweens, subscriptions and the coin
 * value are set up before the timed loops, so the figures cover only the repeated work.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/tween/TweenManager.h"
#include "game/runtime/events/PlayerEvents.h"

namespace {

// One frame of many running interface tweens (a busy garage screen has a few hundred).
void BM_TweenFrame(benchmark::State& state) {
    engine::Engine engine;
    auto& tweens = engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens, engine.GetTime());
    // Sized once and never resized: the tween lambdas hold references to these elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (float& v : values)
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    for (auto _ : state) engine.Frame(1.0f / 60);
    // One item is one tween in one frame, so the runs with 100 and 1000 tweens compare by cost per
    // tween.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

struct CoinCounter {
    game::BigInteger last;
    void On(const engine::GameEventArgs& e) {
        if (auto* a = dynamic_cast<const game::OnCoinCountChangedEventArgs*>(&e)) last = a->count;
    }
};

// Fire and dispatch of pooled coin events with a few listeners.
void BM_CoinEventRoundTrip(benchmark::State& state) {
    engine::Engine engine;
    CoinCounter counters[4];
    for (auto& c : counters)
        engine.Events().Subscribe(game::GameEventID::OnCoinCountChanged, &c, &CoinCounter::On);
    // Thirty digits, more than a 64-bit integer can hold, so the event carries a genuinely big
    // number.
    game::BigInteger coins("123456789012345678901234567890");
    for (auto _ : state) {
        engine.Events().Fire(nullptr, game::OnCoinCountChangedEventArgs::Create(coins));
        engine.Events().Dispatch();
    }
    benchmark::DoNotOptimize(counters[0].last);
}
BENCHMARK(BM_CoinEventRoundTrip);

}  // namespace
