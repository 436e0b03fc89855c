/*
 * Ties the prefab logic names used by the race's prefabs to the classes that run them, after the
 * engine's physics and render components have been registered.
 */
#include "game/race/RacePrefabRegistry.h"

#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/scene/PrefabLogic.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/car/CarEntity.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/road/BoosterEntity.h"
#include "game/race/road/RoadEntity.h"

namespace game {

void RacePrefabRegistry::RegisterAll() {
    // The flag outlives the call and is set before the work starts, so a second call returns at
    // once and no name is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterPhysicsPrefabComponents();
    engine::RegisterRenderPrefabComponents();
    engine::PrefabLogicRegistry::Register<StraightRoadEntity>("StraightRoadEntity");
    engine::PrefabLogicRegistry::Register<CurveRoadEntity>("CurveRoadEntity");
    engine::PrefabLogicRegistry::Register<BoosterEntity>("BoosterEntity");
    engine::PrefabLogicRegistry::Register<CarEntity>("CarEntity");
    engine::PrefabLogicRegistry::Register<RaceCoinEntity>("RaceCoinEntity");
    CarModelEntity::Register();
}

}  // namespace game
