#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// Holds the car's forward speed at its target plus a boost for a while. A new boost keeps the
// larger extra speed and restarts the time.
class CarBoosting final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarBoosting; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void BoostOnce(float increaseSpeed, float duration);
    float BoostSpeed() const { return boostSpeed; }
    float BoostTime() const { return boostTime; }

    // The car's boost, added when it has none.
    static CarBoosting* Of(CarEntity& car);

private:
    float boostSpeed = 0;
    float boostTime = 0;
};

}  // namespace game
