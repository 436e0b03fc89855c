#pragma once

#include <memory>

#include "engine/core/Task.h"
#include "game/runtime/common/CurrentRace.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class RaceCameraEntity;

// Shows the race camera for a race and hides it when the race's systems are removed.
class RaceCameraLoadSystem final : public SystemBase, public RaceCameraAnswer {
public:
    int ID() const override { return SystemID::RaceCameraLoadSystem; }
    void OnRemove() override;

    // The camera once shown; null when the entity is not a RaceCameraEntity (or did not load).
    engine::Task<RaceCameraEntity*> LoadRaceCameraAsync();
    RaceCameraEntity* CameraEntity() const override { return cameraEntity; }

private:
    RaceCameraEntity* cameraEntity = nullptr;
    // Outlives the system for a load still on its way when the system goes.
    std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
};

}  // namespace game
