#pragma once

#include "engine/fsm/ProcedureBase.h"

namespace game {

// Placeholder until its Part is built.
class ProcedureFirstRace final : public engine::ProcedureBase {
public:
    const char* Name() const override { return "ProcedureFirstRace"; }
};

}  // namespace game
