#pragma once

#include "engine/core/Task.h"
#include "engine/fsm/ProcedureBase.h"

namespace game {

// The garage: loads its stage, opens its screen, adds the garage-only systems, checks the
// offline earnings; its race button leaves for the race.
class ProcedureMerge final : public engine::ProcedureBase {
public:
    const char* Name() const override { return "ProcedureMerge"; }
    void OnEnter(engine::ProcedureManager& owner) override;
    void OnLeave(engine::ProcedureManager& owner, bool isShutdown) override;

    // From the race button: fades out and changes to the race, once per visit.
    static void EnterRace();
    // The garage's prefab types (forms, elements); safe to call more than once.
    static void RegisterPrefabTypes();
    bool IsEntered() const { return entered; }

private:
    engine::Task<> LoadMergeScene();
    engine::Task<> RunGuides();
    engine::Task<> GoToRace();
    void ReleaseResource();

    engine::ProcedureManager* owner = nullptr;
    int loadRoutine = 0;
    int raceRoutine = 0;
    int guideRoutine = 0;
    bool entered = false;
    bool enteringRace = false;
};

}  // namespace game
