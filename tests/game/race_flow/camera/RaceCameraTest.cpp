/*
 * Runs the race camera on an engine without a window and checks its two reactions to events: the
 * radial blur on special combos and the shake on car collisions. The camera is loaded through its
 * own system, the handler under test is attached to it, and events are fired directly. Fixed
 * frames then move the effects through their phases. Loading has to finish before a handler can be
 * added, and a loader is removed before the next one is created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityManager.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race_flow/RaceFlowRegistry.h"
#include "game/race_flow/camera/CameraCollideShake.h"
#include "game/race_flow/camera/CameraPostProcessHandler.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/camera/RaceCameraLoadSystem.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/events/SettingEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"

using namespace game;

namespace {

// The real camera asset on a headless engine, with the save in memory at high quality.
class RaceCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The exception count is shared by the whole process, so it is cleared for the test that
        // later expects zero.
        engine::Log::ResetCounters();
        RaceFlowRegistry::RegisterAll();
        engine::RegisterRenderPrefabComponents();
        auto setting = std::make_shared<GameSetting>();
        // The whole blur takes 0.2 + 0.5 + 0.2 = 0.9 s, which is 54 frames at the step used here.
        setting->postProcessRadialBlurFadeInDuration = 0.2f;
        setting->postProcessRadialBlurDuration = 0.5f;
        setting->postProcessRadialBlurFadeOutDuration = 0.2f;
        SettingUtility::SetGameSetting(setting);
        EntityUtility::CreateEntityGroups();
        SystemEntry::AddSystem(std::make_unique<EntitySystem>());
        data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        Frames(1);
        // High quality is the baseline under which the blur may run; tests that need another level
        // change it themselves.
        data->SetGraphicQuality(GraphicQuality::High);
    }
    void TearDown() override {
        // The engine goes down before the settings are cleared, so that systems still closing can
        // read them.
        engine.Shutdown();
        SettingUtility::Clear();
    }
    void Frames(int n) {
        // The fixed step ties frame counts to time: 6 frames are 0.1 s and 60 are one second.
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    RaceCameraEntity* LoadCamera() {
        loader = SystemEntry::AddSystem(std::make_unique<RaceCameraLoadSystem>());
        auto task = loader->LoadRaceCameraAsync();
        // Loading gets at most 30 frames. If it is still not done, the helper records a failure
        // and returns null, which the callers check first.
        for (int i = 0; i < 30 && !task.IsDone(); ++i) Frames(1);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : nullptr;
    }
    void FireCombo(bool special) {
        // Delivered within the call, so a test can check the result straight away without stepping
        // a frame.
        engine.Events().FireNow(this, OnCollideComboUpdatedEventArgs::Create(3, special));
    }

    engine::Engine engine{3};
    // The modules are members in order of need: scenes and entities are given the resource
    // manager, and entities also take the world root of the scenes, so those must exist first.
    engine::ResourceManager& resources =
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, GEARYARD_ASSET_ROOT);
    engine::TweenManager& tweens =
        engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens, engine.GetTime());
    engine::SceneManager& scenes = engine.AddModule<engine::SceneManager>(
        engine::FramePhase::Resources, resources, engine.Events(), engine.Pool());
    engine::EntityManager& entities = engine.AddModule<engine::EntityManager>(
        engine::FramePhase::Entities, resources, engine.Events(), engine.Pool(), &scenes.WorldRoot());
    SystemEntry systems;
    SystemFrameModule& systemFrame = engine.AddModule<SystemFrameModule>(engine::FramePhase::Game, systems);
    GameDataSystem* data = nullptr;
    RaceCameraLoadSystem* loader = nullptr;
};

}  // namespace

TEST_F(RaceCameraTest, EveryRaceBlursToTheAssetsWidthOnTheSamePooledCamera) {
    float assetWidth = 0;
    RaceCameraEntity* first = nullptr;
    for (int race = 1; race <= 3; ++race) {
        RaceCameraEntity* camera = LoadCamera();
        ASSERT_NE(camera, nullptr) << race;
        if (!first) first = camera;
        EXPECT_EQ(camera, first) << "the pool gives the same camera back";
        // Read before the handler is attached, so it is the width of the asset itself and can
        // serve as the reference for the whole round.
        assetWidth = camera->SharedPostProcessMaterial()->GetFloat("_BlurWidth");
        ASSERT_GT(assetWidth, 0.0f);
        auto handler = camera->AddComponent<CameraPostProcessHandler>();
        EXPECT_FLOAT_EQ(handler->RadialBlurWidth(), assetWidth) << race;
        Frames(2);
        FireCombo(true);
        EXPECT_TRUE(camera->PostProcess()->enabled) << race;
        Frames(18);  // past the 0.2 s fade-in
        EXPECT_NEAR(camera->PostProcess()->material->GetFloat("_BlurWidth"), assetWidth, 1e-4f) << race;
        // Together with the 18 frames above this makes 88, about 1.47 s, well past the 0.9 s the
        // blur lasts.
        Frames(70);
        EXPECT_FALSE(camera->PostProcess()->enabled) << race;
        EXPECT_FLOAT_EQ(camera->SharedPostProcessMaterial()->GetFloat("_BlurWidth"), assetWidth)
            << "the asset's material is never animated";
        // Ends this race's use of the camera; the frames after it let the entity return to the
        // pool, from which the next round must get the same one.
        SystemEntry::RemoveSystem(SystemID::RaceCameraLoadSystem);
        Frames(2);
    }
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

TEST_F(RaceCameraTest, NoBlurBelowHighQualityOrForOrdinaryCombos) {
    RaceCameraEntity* camera = LoadCamera();
    ASSERT_NE(camera, nullptr);
    camera->AddComponent<CameraPostProcessHandler>();
    Frames(2);
    FireCombo(false);
    EXPECT_FALSE(camera->PostProcess()->enabled) << "ordinary combo";
    data->SetGraphicQuality(GraphicQuality::Medium);
    FireCombo(true);
    EXPECT_FALSE(camera->PostProcess()->enabled) << "medium quality";
    data->SetGraphicQuality(GraphicQuality::High);
    // Starts a blur that is allowed, so that there is something to stop. Without it the last check
    // would pass even if the quality event did nothing.
    FireCombo(true);
    ASSERT_TRUE(camera->PostProcess()->enabled);
    // Only the event is sent here and the saved quality stays high, so the stop must come from the
    // handler's reaction to the event.
    engine.Events().FireNow(this, OnGraphicQualityChangedEventArgs::Create(GraphicQuality::Low));
    EXPECT_FALSE(camera->PostProcess()->enabled) << "switching to low stops it at once";
}

TEST_F(RaceCameraTest, EachBrokenCarShakesTheViewAndItSettlesBack) {
    RaceCameraEntity* camera = LoadCamera();
    ASSERT_NE(camera, nullptr);
    auto shake = camera->AddComponent<CameraCollideShake>();
    Frames(2);
    // Both cars are null, so the shake has to start from the event alone.
    engine.Events().FireNow(this, OnCarCollideEventArgs::Create(nullptr, nullptr));
    EXPECT_TRUE(shake->IsShaking());
    // A tenth of a second in, the shake is still under way and the shake root must be away from
    // its rest position.
    Frames(6);
    EXPECT_GT(glm::length(camera->CameraShakeRoot()->LocalPosition()), 0.0f);
    Frames(60);
    EXPECT_FALSE(shake->IsShaking());
    // The root has to come back to zero, or repeated collisions would leave the view shifted.
    EXPECT_NEAR(glm::length(camera->CameraShakeRoot()->LocalPosition()), 0.0f, 1e-5f);
}
