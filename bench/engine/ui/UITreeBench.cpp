/*
 * Builds one garage-like node tree and times two queries on it: producing its draw list and
 * finding what lies under a point. UITree is called statically and is never handed the root, so
 * each benchmark keeps its own root alive for the whole loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITree.h"

namespace {

// A garage-sized screen: a grid of 12 slots, each a rounded panel with an icon and a level
// label, plus a header of counters.
void BuildGarage(engine::Node& root) {
    // Here and on the nodes below, the RectTransform is attached before the node's other
    // components; keep that order when adding nodes.
    root.Attach<engine::RectTransform>(root);
    root.Attach<engine::Canvas>(root);
    root.Attach<engine::CanvasScaler>(root);
    engine::Node& grid = root.CreateChild("Grid");
    grid.Attach<engine::RectTransform>(grid).SetSizeDelta({1000, 1300});
    auto& layout = grid.Attach<engine::GridLayoutGroup>(grid);
    // Three columns of 300 with two gaps of 20 take 940 of the grid's 1000 width; twelve slots
    // make four rows, 4 * 300 + 3 * 20 = 1260 of its 1300 height.
    layout.SetCellSize({300, 300});
    layout.SetSpacing({20, 20});
    layout.SetColumnCount(3);
    for (int i = 0; i < 12; ++i) {
        engine::Node& slot = grid.CreateChild("Slot" + std::to_string(i));
        // No size or position is set on a slot: placing it is left to the grid's layout group.
        slot.Attach<engine::RectTransform>(slot);
        slot.Attach<engine::UIImage>(slot).SetCornerRadius(32);
        engine::Node& icon = slot.CreateChild("Icon");
        icon.Attach<engine::RectTransform>(icon).SetSizeDelta({220, 160});
        icon.Attach<engine::UIImage>(icon).SetSprite("Assets/Game/UI/Sprites/car.png");
        engine::Node& label = slot.CreateChild("Level");
        label.Attach<engine::RectTransform>(label).SetAnchoredPosition({0, -110});
        label.Attach<engine::Text>(label).SetText(std::to_string(i + 1));
    }
    for (int i = 0; i < 6; ++i) {
        engine::Node& counter = root.CreateChild("Counter" + std::to_string(i));
        // x runs in steps of 160 from -400 for the first counter to 400 for the sixth.
        counter.Attach<engine::RectTransform>(counter).SetAnchoredPosition({-400.0f + 160 * i, 880});
        counter.Attach<engine::Text>(counter).SetText("1.23K");
    }
}

void BM_UiDrawListOfAGarageScreen(benchmark::State& state) {
    engine::Node root("Garage");
    BuildGarage(root);
    engine::UIDrawList list;
    for (auto _ : state) {
        // The list is reused between passes, so without this the commands of earlier passes would
        // pile up and the count reported below would not be that of one screen.
        list.Clear();
        engine::UITree::BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UiDrawListOfAGarageScreen);

void BM_UiRaycastOfAGarageScreen(benchmark::State& state) {
    engine::Node root("Garage");
    BuildGarage(root);
    for (auto _ : state) benchmark::DoNotOptimize(engine::UITree::Raycast({540, 960}));
}
BENCHMARK(BM_UiRaycastOfAGarageScreen);

}  // namespace
