#include "game/race_flow/RaceFlowRegistry.h"

#include "game/race_flow/hud/ControlForm.h"
#include "game/runtime/ui/UIPrefabRegistry.h"

namespace game {

void RaceFlowRegistry::RegisterAll() {
    UIPrefabRegistry::RegisterAll();
    UIPrefabRegistry::Register<ControlForm>("ControlForm");
}

}  // namespace game
