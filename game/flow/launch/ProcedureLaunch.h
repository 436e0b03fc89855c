#pragma once

#include "engine/core/Task.h"
#include "engine/fsm/ProcedureBase.h"

namespace game {

// The entry procedure: runs the launch routine, then hands over to the first race or the garage.
class ProcedureLaunch final : public engine::ProcedureBase {
public:
    const char* Name() const override { return "ProcedureLaunch"; }
    void OnEnter(engine::ProcedureManager& owner) override;

    engine::Task<> InitGame();

private:
    engine::ProcedureManager* owner = nullptr;
};

}  // namespace game
