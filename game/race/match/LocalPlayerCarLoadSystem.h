#pragma once

#include "engine/core/Task.h"
#include "game/runtime/common/CurrentRace.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class CarEntity;

// Shows the player's race car ("LocalPlayerCarLogic") and hides it when removed.
class LocalPlayerCarLoadSystem final : public SystemBase, public RacePlayerCarAnswer {
public:
    LocalPlayerCarLoadSystem();
    int ID() const override { return SystemID::LocalPlayerCarLoadSystem; }
    void OnRemove() override;

    // The shown car, or null when the entity's logic is not a car.
    engine::Task<CarEntity*> LoadLocalPlayerCarAsync();
    CarEntity* LocalPlayerCar() const override { return localPlayerCar; }

private:
    CarEntity* localPlayerCar = nullptr;
};

}  // namespace game
