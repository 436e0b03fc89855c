#pragma once

#include "engine/fsm/ProcedureBase.h"

namespace game {

// Stands in for a procedure whose screens are not built yet: finishes the loading screen so the
// player sees the placeholder scene instead of a stalled progress bar.
class PlaceholderProcedure : public engine::ProcedureBase {
public:
    void OnEnter(engine::ProcedureManager& owner) override;
};

}  // namespace game
