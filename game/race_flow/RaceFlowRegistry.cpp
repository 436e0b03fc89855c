/*
 * Ties names to the C++ types of the race screens and the race's entity logics. The general UI and
 * services registrations run first, then the forms, the screen elements that register themselves,
 * and finally the entity logics.
 */
#include "game/race_flow/RaceFlowRegistry.h"

#include "engine/scene/PrefabLogic.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/car_presentation/FirstPlaceBillboardEntity.h"
#include "game/race_flow/car_presentation/NameBillboardEntity.h"
#include "game/race_flow/common/UiTemplate.h"
#include "game/race_flow/hud/ComboShow.h"
#include "game/race_flow/hud/ControlForm.h"
#include "game/race_flow/hud/RaceMatchForm.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/race_flow/results/RankEntry.h"
#include "game/race_flow/results/WorldProgress.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/services/ServicesPrefabRegistry.h"

namespace game {

void RaceFlowRegistry::RegisterAll() {
    UIPrefabRegistry::RegisterAll();
    ServicesPrefabRegistry::RegisterAll();
    // Forms go through the UI registry, while the camera and billboards below go straight to the
    // engine's registry as entity logics. The strings are lookup keys, so renaming a class does
    // not require changing them.
    UIPrefabRegistry::Register<ControlForm>("ControlForm");
    UIPrefabRegistry::Register<MatchEvaluationForm>("MatchEvaluationForm");
    UIPrefabRegistry::Register<WorldProgress>("WorldProgress");
    UIPrefabRegistry::Register<RaceMatchForm>("RaceMatchForm");
    ComboShow::Register();
    UiTemplate::Register();
    RankEntry::Register();
    engine::PrefabLogicRegistry::Register<RaceCameraEntity>("RaceCameraEntity");
    engine::PrefabLogicRegistry::Register<NameBillboardEntity>("NameBillboardEntity");
    engine::PrefabLogicRegistry::Register<FirstPlaceBillboardEntity>("FirstPlaceBillboardEntity");
}

}  // namespace game
