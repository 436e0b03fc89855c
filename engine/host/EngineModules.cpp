#include "engine/host/EngineModules.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/entities/EntityManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FocusEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIFormModule.h"

namespace engine {

void InstallModules(Engine& engine, ModuleSetup setup) {
    // Rendering and sound first: modules go in reverse order of addition, so the renderer's
    // GL objects and the voices outlive everything that holds them.
    auto renderer = setup.renderer ? std::move(setup.renderer) : std::make_unique<NullRenderer>();
    engine.AddModule<RenderModule>(FramePhase::Render, std::make_unique<RenderModule>(std::move(renderer)));
    engine.AddModule<AudioModule>(
        FramePhase::Audio,
        std::make_unique<AudioModule>(AudioModule::OpenBackend(setup.sound), setup.assetRoot));
    engine.AddModule<Screen>(FramePhase::Input);
    engine.AddModule<FocusEvents>(FramePhase::Input);
    // Physics before resources: colliders made by prefabs join the world that exists when they
    // are made.
    engine.AddModule<PhysicsWorld>(FramePhase::Physics);
    auto& resources = engine.AddModule<ResourceManager>(FramePhase::Resources, setup.assetRoot);
    engine.AddModule<TweenManager>(FramePhase::Tweens, engine.GetTime());
    auto& scenes =
        engine.AddModule<SceneManager>(FramePhase::Resources, resources, engine.Events(), engine.Pool());
    engine.AddModule<EntityManager>(FramePhase::Entities, resources, engine.Events(), engine.Pool(),
                                    &scenes.WorldRoot());
    engine.AddModule<PointerInput>(FramePhase::Input);
    engine.AddModule<UIFormModule>(FramePhase::Forms);
}

}  // namespace engine
