#pragma once

namespace engine {

class ProcedureManager;

// One top-level state of the game (launch, garage, race, ...).
class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    virtual const char* Name() const = 0;

    virtual void OnInit(ProcedureManager&) {}
    virtual void OnEnter(ProcedureManager&) {}
    virtual void OnUpdate(ProcedureManager&, float /*deltaTime*/, float /*realDeltaTime*/) {}
    // isShutdown is true when the run ends rather than another procedure taking over.
    virtual void OnLeave(ProcedureManager&, bool /*isShutdown*/) {}
    virtual void OnDestroy(ProcedureManager&) {}
};

}  // namespace engine
