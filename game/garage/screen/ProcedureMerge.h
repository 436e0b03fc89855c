/*
 * Gives the placeholder procedure its own name and adds nothing else.
 */
#pragma once

#include "game/runtime/launch/PlaceholderProcedure.h"

namespace game {

class ProcedureMerge final : public PlaceholderProcedure {
public:
    const char* Name() const override { return "ProcedureMerge"; }
};

}  // namespace game
