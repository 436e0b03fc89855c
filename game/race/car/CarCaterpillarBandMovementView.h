#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// Scrolls the track bands of tracked vehicles with the forward speed.
class CarCaterpillarBandMovementView final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarCaterpillarBandMovementView; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    float TextureOffset() const { return textureOffset; }

private:
    float textureOffset = 0;
};

}  // namespace game
