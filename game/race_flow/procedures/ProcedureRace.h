/*
 * Adds only a name to what it inherits from PlaceholderProcedure.
 */
#pragma once

#include "game/runtime/launch/PlaceholderProcedure.h"

namespace game {

class ProcedureRace final : public PlaceholderProcedure {
public:
    const char* Name() const override { return "ProcedureRace"; }
};

}  // namespace game
