#pragma once

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

// A car's speeds in metres per second: along the road's forward and right axes, and the side
// speed the steering asks for.
class CarMovementProperty final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarMovementProperty; }

    float forwardSpeed = 0;
    float sideSpeed = 0;
    float sideTargetSpeed = 0;
};

}  // namespace game
