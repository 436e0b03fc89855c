/*
 * Integrates forward speed over time; sideways movement is not counted, and without a
 * CarMovementProperty the total stays unchanged.
 */
#include "game/race/car/CarMoveLengthMeter.h"

#include "game/race/car/CarMovementProperty.h"

namespace game {

void CarMoveLengthMeter::OnEntityUpdate(float dt, float) {
    if (const CarMovementProperty* movement = Movement()) moveLengthTotal += movement->forwardSpeed * dt;
}

}  // namespace game
