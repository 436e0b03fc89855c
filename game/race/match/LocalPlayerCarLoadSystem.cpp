/*
 * Loads the player's car entity in a coroutine, keeps a pointer to it for others to ask for, and
 * hides it on removal. The system can be removed while the load is waiting, so the result is
 * checked before it is kept.
 */
#include "game/race/match/LocalPlayerCarLoadSystem.h"

#include <memory>

#include "game/race/RacePrefabRegistry.h"
#include "game/race/car/CarEntity.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// The race prefabs are registered on construction, ahead of any load that asks for one by name.
LocalPlayerCarLoadSystem::LocalPlayerCarLoadSystem() { RacePrefabRegistry::RegisterAll(); }

void LocalPlayerCarLoadSystem::OnRemove() {
    if (localPlayerCar) {
        // Mounted entities are released while their car is still shown, before it is hidden
        // itself.
        localPlayerCar->ReleaseMountedEntities();
        EntityUtility::HideEntity(localPlayerCar);
    }
    localPlayerCar = nullptr;
    SystemBase::OnRemove();
}

engine::Task<CarEntity*> LocalPlayerCarLoadSystem::LoadLocalPlayerCarAsync() {
    EntityLogic* shown =
        co_await EntityUtility::ShowEntityAsync("LocalPlayerCarLogic", EntityGroupName::CarLogic);
    // Removed while loading: nobody is left to hide the car.
    if (SystemEntry::Get<LocalPlayerCarLoadSystem>(SystemID::LocalPlayerCarLoadSystem) != this ||
        !Avaliable()) {
        EntityUtility::HideEntity(shown);
        co_return nullptr;
    }
    auto* car = dynamic_cast<CarEntity*>(shown);
    if (!car) {
        // An entity that isn't a car is never stored, so OnRemove could not hide it later.
        EntityUtility::HideEntity(shown);
        co_return nullptr;
    }
    localPlayerCar = car;
    co_return car;
}

}  // namespace game
