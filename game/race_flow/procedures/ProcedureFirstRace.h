/*
 * Reports its own name and leaves everything else to PlaceholderProcedure.
 */
#pragma once

#include "game/runtime/launch/PlaceholderProcedure.h"

namespace game {

class ProcedureFirstRace final : public PlaceholderProcedure {
public:
    const char* Name() const override { return "ProcedureFirstRace"; }
};

}  // namespace game
