/*
 * Builds a throwaway asset folder, starts an engine on it with resources, forms, pointer input and
 * the UISystem, and lets a test move time forward frame by frame. Most forms are small JSON
 * prefabs made by WriteForm; the component names in them lead back to TestForm and
 * RecordingElement through the two registrations in SetUp. What the elements go through ends up in
 * the shared Calls() list, which tests compare with an expected sequence.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIScreen.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/StaticUIElement.h"
#include "game/runtime/ui/UIConfig.h"
#include "game/runtime/ui/UIFormBase.h"
#include "game/runtime/ui/UISystem.h"
#include "game/runtime/ui/UIUtility.h"

namespace uigame {

// The list lives as long as the process and is shared by the tests in it, so SetUp empties it;
// otherwise entries of an earlier test would show up in the comparisons.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// An element that writes its steps to Calls().
class RecordingElement final : public game::StaticUIElement {
public:
    using StaticUIElement::StaticUIElement;
    void OnInit() override { Record("init"); }
    void OnOpen() override { Record("open"); }
    void OnUpdate(float, float) override { Record("update"); }
    void OnClose() override { Record("close"); }
    void OnDepthChanged(int order) override { Record("depth " + std::to_string(order)); }
    void OnCanvasScalarMatchChangedComplete() override { Record("match"); }

private:
    // An entry is the node name, a space and the step, so the element on "First" writes "First
    // open" or, for order 4000, "First depth 4000".
    void Record(const std::string& what) { Calls().push_back(GetNode().Name() + " " + what); }
};

// A plain game form; "sortingOrder" in its prefab pins its canvas order (depth-sorting tests).
class TestForm final : public game::UIFormBase {
public:
    TestForm(engine::Node& owner, int pinnedOrder) : UIFormBase(owner), pinnedOrder(pinnedOrder) {}
    void OnDepthChanged(int groupDepth, int depthInGroup) override {
        UIFormBase::OnDepthChanged(groupDepth, depthInGroup);
        // Runs after the base class so that the pinned order replaces the one the base gave the
        // canvas. Zero means not pinned.
        if (pinnedOrder) CachedCanvas()->SetSortingOrder(pinnedOrder);
    }
    void OnCanvasScalarMatchChangedComplete() override { Calls().push_back(Name() + " match"); }
    int pinnedOrder;
};

// An engine with resources, the form module (groups "1" ... "10"), pointer input and UISystem,
// over an asset root holding the real launch forms and a test form for every other type.
class UIGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        engine::UIScreen::Reset();
        // Process id and test name keep parallel runs apart; remove_all then drops what an aborted
        // run with the same name left behind.
        root = std::filesystem::temp_directory_path() /
               ("gearyard_ui_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        const auto formDir = root / "Assets/Game/UI/Form";
        std::filesystem::create_directories(formDir);
        // Both registered names must match the "type" strings in WriteForm. A prefab without
        // "sortingOrder" gets 0, meaning no pin.
        engine::PrefabComponents::Register("TestForm", [](engine::Node& n, const nlohmann::json& j) {
            n.Attach<TestForm>(n, j.value("sortingOrder", 0));
        });
        engine::PrefabComponents::Register("RecordingElement", [](engine::Node& n, const nlohmann::json&) {
            n.Attach<RecordingElement>(n);
        });
        for (int type = 1; type <= game::FormType::Count; ++type) {
            std::string name;
            int depth = 0;
            game::UIConfig::GetUiAssetNameAndDepth(type, name, depth);
            const auto real =
                std::filesystem::path(GEARYARD_ASSET_ROOT) / "Assets/Game/UI/Form" / (name + ".json");
            // The three launch forms keep their real prefabs, which is why a test can open
            // LoadingForm as its own class; the rest become TestForms.
            if (name == "BlackForm" || name == "LoadingForm" || name == "TipForm")
                std::filesystem::copy_file(real, formDir / (name + ".json"));
            else
                WriteForm(name, 0);
        }
        std::filesystem::create_directories(root / "Assets/Game/Material");
        std::filesystem::copy_file(
            std::filesystem::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Material/UIGray.mat",
            root / "Assets/Game/Material/UIGray.mat");
        engine.AddModule<engine::PointerInput>(engine::FramePhase::Input);
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, root.string());
        forms = &engine.AddModule<engine::UIFormModule>(engine::FramePhase::Forms);
        // Group names are the UIConfig depths as text: a form of depth 4 goes into group "4",
        // where the first order is 4000.
        for (int i = 1; i <= 10; ++i) forms->AddUIGroup(std::to_string(i), i);
        // AddSystem is a static call, so the registry has to exist before it.
        systems = std::make_unique<game::SystemEntry>();
        ui = game::SystemEntry::AddSystem(std::make_unique<game::UISystem>());
        // The sink captures this, so TearDown must replace it before the fixture is gone.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logLines.emplace_back(m); });
    }
    // The engine stops first, while the systems still exist. The resets then clear state held
    // outside the fixture, which would otherwise reach the next test. A test may already have
    // called Shutdown itself.
    void TearDown() override {
        engine.Shutdown();
        systems.reset();
        engine::Log::SetSink({});
        engine::UIScreen::Reset();
        game::UIUtility::Reset();
        std::filesystem::remove_all(root);
    }
    // A test form prefab with two elements, the second unavailable from the start.
    void WriteForm(const std::string& name, int pinnedOrder) {
        // nlohmann/json turns a brace list of string-keyed pairs into an object and other lists
        // into arrays, hence the extra braces around components and children. Both children get
        // the same components and differ in name alone.
        nlohmann::json j = {
            {"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"stretch", true}},
              {{"type", "TestForm"}, {"sortingOrder", pinnedOrder}}}},
            {"children",
             {{{"name", "First"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "RecordingElement"}}}}},
              {{"name", "Second"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "RecordingElement"}}}}}}}};
        // Overwrites an earlier prefab of that name. The stream is a temporary, closed and flushed
        // at the end of the statement, so the form can be loaded right after.
        std::ofstream(root / "Assets/Game/UI/Form" / (name + ".json")) << j.dump();
    }
    void RemoveForm(const std::string& name) {
        std::filesystem::remove(root / "Assets/Game/UI/Form" / (name + ".json"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    void Seconds(float s) { engine.RunFor(s); }

    std::filesystem::path root;
    engine::Engine engine;
    engine::UIFormModule* forms = nullptr;
    std::unique_ptr<game::SystemEntry> systems;
    // Owned by the registry, so the pointer is good only as long as the system stays in it.
    game::UISystem* ui = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace uigame
