/*
 * Sets up a game world in which tests of the garage reward windows can open forms, tap widgets and
 * check what was saved. SetUp lets the base fixture build its part, then adds the setting, the
 * engine modules and the UI system, and starts the merge procedure last. Ads come in only when a
 * test calls AddAds. A test then moves time with Seconds, presses widgets with Tap and reads the
 * save back from disk with LoadAfterKill.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/fsm/ProcedureManager.h"
#include "engine/platform/LocalAdMediation.h"
#include "engine/resources/ResourceManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITree.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/garage/rewards/RewardPrefabTypes.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UISystem.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "tests/game/data/save/GameDataFixture.h"

namespace game::testing {

// The save-data fixture plus what the reward windows stand on: the built asset root, forms,
// pointer input, tweens, the shipped game setting, the garage procedure and the stand-in ads.
class RewardsFixture : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        engine::UIScreen::Reset();
        auto setting = std::make_shared<GameSetting>();
        // Read from the source tree, while the resource module below uses the built asset root.
        std::ifstream asset(std::string(GEARYARD_SOURCE_DIR) + "/assets/Game/Setting/GameSetting.asset");
        std::stringstream text;
        text << asset.rdbuf();
        SettingParser::Parse("Setting/GameSetting.asset", text.str(), *setting);
        SettingUtility::SetGameSetting(setting);
        // A borrowed pointer for the test body; TearDown clears the setting from SettingUtility.
        gameSetting = setting.get();
        pointer = &engine.AddModule<engine::PointerInput>(engine::FramePhase::Input);
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources,
                                                  std::string(GEARYARD_ASSET_ROOT));
        engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens, engine.GetTime());
        forms = &engine.AddModule<engine::UIFormModule>(engine::FramePhase::Forms);
        for (int i = 1; i <= 10; ++i) forms->AddUIGroup(std::to_string(i), i);
        SystemEntry::AddSystem(std::make_unique<UISystem>());
        RegisterRewardPrefabTypes();
        // Started last, so the modules, form groups and UI system exist when the procedure runs.
        engine.Procedures().Add(std::make_unique<ProcedureMerge>());
        engine.Procedures().Start<ProcedureMerge>();
    }
    // The base shuts down first, while the static setting and UI state it may still reach are in
    // place.
    void TearDown() override {
        GameDataFixture::TearDown();
        SettingUtility::Clear();
        engine::UIScreen::Reset();
        UIUtility::Reset();
    }

    AdvertisementSystem* AddAds(
        engine::LocalAdMediation::Behaviour behaviour = engine::LocalAdMediation::Behaviour::Normal) {
        auto mediation = std::make_unique<engine::LocalAdMediation>(
            engine::LocalAdMediation::Settings{behaviour, 1.0f, 5.0f});
        // Taken before the move below, which hands ownership to the ad system.
        adService = mediation.get();
        return SystemEntry::AddSystem(std::make_unique<AdvertisementSystem>(std::move(mediation)));
    }
    void Seconds(float s) { RunFor(s, 1.0f / 60); }
    // A tap on the middle of a widget, through the pointer input.
    void Tap(engine::Node& node) {
        engine::UITree::UpdateBehaviours(0, 0);
        const auto rect = engine::RectTransform::Of(node)->ScreenRect();
        // Corners (100, 200) and (300, 260) give a click at (200, 230).
        pointer->Click((rect.min + rect.max) * 0.5f);
    }
    // The save as a killed game leaves it: the file on disk, loaded by a new run elsewhere.
    PersistenceData LoadAfterKill() {
        if (auto* data = GameDataSystem::Get()) data->FinishSaves();  // written off the main thread
        // A folder of its own keeps the second data system away from the running game's save.
        const auto copy = dir / "killed";
        std::filesystem::create_directories(copy);
        std::filesystem::copy_file(SavePath(), copy / "save.config",
                                   std::filesystem::copy_options::overwrite_existing);
        auto reloaded = std::make_unique<GameDataSystem>(copy.string());
        // The clock is set before OnAdd, so loading already sees the test's time.
        reloaded->SetClock([this] { return now; });
        reloaded->OnAdd();
        // Copied by value, because the reloaded system is destroyed on return.
        PersistenceData saved = reloaded->Data();
        reloaded->OnRemove();
        return saved;
    }

    const GameSetting* gameSetting = nullptr;
    engine::PointerInput* pointer = nullptr;
    engine::UIFormModule* forms = nullptr;
    // Null until AddAds is called.
    engine::LocalAdMediation* adService = nullptr;
};

}  // namespace game::testing
