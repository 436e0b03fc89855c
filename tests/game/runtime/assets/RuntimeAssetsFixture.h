/*
 * Gives the asset tests one engine with its modules wired together and lets them step it frame by
 * frame. The members build on one another in declaration order, and nothing advances until a test
 * calls Frame() or Frames().
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/FixtureAssets.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"

// A headless engine over the test asset root with the modules the runtime asset systems use, in
// the order and phases the launch adds them.
class RuntimeAssetsFixture : public ::testing::Test {
protected:
    // The members already exist when this body runs, so the sink silences what is logged from here
    // on, such as the failures tests provoke.
    RuntimeAssetsFixture() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~RuntimeAssetsFixture() override {
        // Shuts down while all members are alive; systems is declared after engine and would
        // otherwise be destroyed before it.
        engine.Shutdown();
        engine::Log::SetSink({});
    }
    void Frame() { engine.Frame(1.0f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    long FrameCount() { return engine.GetTime().FrameCount(); }

    // Must stay first: the references below are initialised from it, and entities also needs
    // resources and scenes.
    engine::Engine engine;
    engine::ResourceManager& resources =
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, FixtureAssetRoot());
    engine::SceneManager& scenes = engine.AddModule<engine::SceneManager>(
        engine::FramePhase::Resources, resources, engine.Events(), engine.Pool());
    engine::EntityManager& entities = engine.AddModule<engine::EntityManager>(
        engine::FramePhase::Entities, resources, engine.Events(), engine.Pool(), &scenes.WorldRoot());
    game::SystemEntry systems;
    game::SystemFrameModule& systemFrame =
        engine.AddModule<game::SystemFrameModule>(engine::FramePhase::Game, systems);
};
