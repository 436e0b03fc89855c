/*
 * Shows the race camera asynchronously, keeps it as this race's camera and hides it on removal,
 * also when removal comes before the load ends.
 */
#include "game/race_flow/camera/RaceCameraLoadSystem.h"

#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

engine::Task<RaceCameraEntity*> RaceCameraLoadSystem::LoadRaceCameraAsync() {
    // A local copy of the token, as the system may be gone after the wait; no member is touched
    // until the flag reads true.
    const std::shared_ptr<bool> alive = aliveToken;
    EntityLogic* entity = co_await EntityUtility::ShowEntityAsync("RaceCamera", EntityGroupName::RaceCamera);
    auto* camera = dynamic_cast<RaceCameraEntity*>(entity);
    if (!*alive) {
        // Removed while loading: the camera is not wanted any more.
        if (entity) EntityUtility::HideEntity(entity);
        co_return nullptr;
    }
    // An entity of the wrong type is hidden, and null is stored and returned.
    if (!camera && entity) EntityUtility::HideEntity(entity);
    cameraEntity = camera;
    co_return camera;
}

void RaceCameraLoadSystem::OnRemove() {
    if (cameraEntity) EntityUtility::HideEntity(cameraEntity);
    cameraEntity = nullptr;
    *aliveToken = false;
    SystemBase::OnRemove();
}

}  // namespace game
