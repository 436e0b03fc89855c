/*
 * Measures what entities spend on their components, using components that do almost nothing so
 * that the bookkeeping dominates. One benchmark runs the update and late passes over a steady
 * population; the other swaps a component on each car every frame. Both run one late update before
 * timing, so the initial merge of added components is not measured.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityLogic.h"

namespace {

// Adding up the time gives each update call a small visible effect.
class Counter final : public game::EntityComponentBase {
public:
    Counter(int id, int priority) : id(id), priority(priority) {}
    int ID() const override { return id; }
    int Priority() const override { return priority; }
    void OnEntityUpdate(float dt, float) override { total += dt; }
    int id, priority;
    float total = 0;
};

// One frame of the component passes for a race's worth of entities (8 cars of 20 components,
// 60 road pieces of 2), update and late pass with its merge.
void BM_ComponentPassesPerFrame(benchmark::State& state) {
    engine::Engine engine;
    std::vector<std::unique_ptr<game::EntityLogic>> entities;
    auto add = [&](int components) {
        auto e = std::make_unique<game::EntityLogic>();
        e->OnInit();
        e->OnShow();
        // The priorities are scattered so that adding order differs from sorted order: components
        // 1, 4 and 5 get 87, 108 and 85.
        for (int c = 1; c <= components; ++c)
            e->AddComponent(std::make_shared<Counter>(c, 80 + (c * 7) % 30));
        e->OnLateUpdate(0, 0);
        entities.push_back(std::move(e));
    };
    for (int i = 0; i < 8; ++i) add(20);
    for (int i = 0; i < 60; ++i) add(2);
    // Each iteration covers 8 * 20 + 60 * 2 = 280 components.
    for (auto _ : state) {
        for (auto& e : entities) e->OnUpdate(1.0f / 60, 1.0f / 60);
        for (auto& e : entities) e->OnLateUpdate(1.0f / 60, 1.0f / 60);
    }
}
BENCHMARK(BM_ComponentPassesPerFrame);

// A component replaced every frame on each car (remove, add, merge and sort).
void BM_ComponentReplacePerFrame(benchmark::State& state) {
    engine::Engine engine;
    std::vector<std::unique_ptr<game::EntityLogic>> cars;
    for (int i = 0; i < 8; ++i) {
        auto e = std::make_unique<game::EntityLogic>();
        e->OnInit();
        e->OnShow();
        for (int c = 1; c <= 20; ++c) e->AddComponent(std::make_shared<Counter>(c, 100));
        e->OnLateUpdate(0, 0);
        cars.push_back(std::move(e));
    }
    for (auto _ : state) {
        for (auto& e : cars) {
            // The old component goes first because its replacement uses the same ID, 7.
            e->RemoveComponent(7);
            e->AddComponent(std::make_shared<Counter>(7, 100));
            e->OnLateUpdate(1.0f / 60, 1.0f / 60);
        }
    }
}
BENCHMARK(BM_ComponentReplacePerFrame);

}  // namespace
