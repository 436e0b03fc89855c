#pragma once

#include "engine/fsm/ProcedureBase.h"

namespace game {

// Placeholder until its Part is built.
class ProcedureMerge final : public engine::ProcedureBase {
public:
    const char* Name() const override { return "ProcedureMerge"; }
};

}  // namespace game
