#pragma once

namespace engine {

class Time;

// Where a module runs inside one frame. Lower runs first; the game relies only on the order of
// the four loops (game pass, event dispatch, entities, forms) and on waits resuming early.
enum class FramePhase : int {
    Input = 0,
    Physics = 10,
    Routines = 20,
    Tweens = 30,
    Resources = 40,
    Procedures = 45,
    Game = 50,
    Events = 60,
    Entities = 70,
    Forms = 80,
    Audio = 85,
    Render = 90,
};

// A piece of the engine that the frame loop ticks (resources, scenes, physics, renderer, ...).
class Module {
public:
    virtual ~Module() = default;
    virtual void Update(const Time& time) = 0;
    // Called once, in reverse order of addition, before the engine is destroyed.
    virtual void Shutdown() {}
};

}  // namespace engine
