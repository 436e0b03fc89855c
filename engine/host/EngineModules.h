#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Engine;

// What a host chooses when it starts the engine's modules.
struct ModuleSetup {
    std::string assetRoot;               // where assets load from (the asset root's parent folder)
    std::unique_ptr<Renderer> renderer;  // null: the null renderer (headless)
    bool sound = false;                  // open the sound device; otherwise sounds keep time silently
};

// Adds every module a run of the game uses to a fresh engine, once, in the order they depend on
// each other: screen and focus facts, pointer input, physics, resources, tweens, scenes,
// entities, forms, audio and rendering (the event bus, the procedure manager and the routines
// come with the engine itself). Every host calls this; a unit test adds only the modules it
// needs with Engine::AddModule. Throws when a module is already there.
void InstallModules(Engine& engine, ModuleSetup setup);

}  // namespace engine
