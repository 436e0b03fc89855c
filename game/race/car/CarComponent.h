#pragma once

#include "game/race/car/CarEntity.h"
#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

class CarMovementProperty;
class RoadDetector;

// Base of the components that only work on a car: shortcuts to the car and its common companions,
// looked up each time (a missing one makes the caller's step do nothing).
class CarComponent : public EntityComponentBase {
protected:
    CarEntity* Car() const { return dynamic_cast<CarEntity*>(ownerEntity); }
    CarMovementProperty* Movement() const;
    RoadDetector* Detector() const;
};

}  // namespace game
