#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/UIScreen.h"
#include "game/race_flow/RaceFlowRegistry.h"
#include "tests/game/runtime/ui/UIGameFixture.h"

namespace raceflow {

// The form fixture with the real race screens: their prefabs replace the test forms, on a
// 720 x 1280 portrait screen so canvas units and pixels differ (1.5 units per pixel).
class RaceFlowUiFixture : public uigame::UIGameFixture {
protected:
    void SetUp() override {
        UIGameFixture::SetUp();
        game::RaceFlowRegistry::RegisterAll();
        UseRealForms({"ControlForm", "RaceMatchForm", "MatchEvaluationForm"});
        if (!engine.Get<engine::Screen>()) engine.AddModule<engine::Screen>(engine::FramePhase::Input);
        engine.Get<engine::Screen>()->SetSize(720, 1280);
        engine::UIScreen::SetSize(720, 1280);
    }
    void TearDown() override { UIGameFixture::TearDown(); }
    void UseRealForms(std::initializer_list<const char*> names) {
        const auto real = std::filesystem::path(GEARYARD_ASSET_ROOT) / "Assets/Game/UI/Form";
        for (const char* name : names) {
            const auto from = real / (std::string(name) + ".json");
            if (!std::filesystem::exists(from)) continue;
            std::filesystem::copy_file(from, root / "Assets/Game/UI/Form" / (std::string(name) + ".json"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    engine::PointerInput& Pointer() { return *engine::PointerInput::Current(); }
};

}  // namespace raceflow
