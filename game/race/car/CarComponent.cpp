/*
 * Both lookups return null when the component has no owner or the owner lacks that companion, so
 * callers must test the result before using it.
 */
#include "game/race/car/CarComponent.h"

#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"

namespace game {

CarMovementProperty* CarComponent::Movement() const {
    return ownerEntity
               ? ownerEntity->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty)
               : nullptr;
}

RoadDetector* CarComponent::Detector() const {
    return ownerEntity ? ownerEntity->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
}

}  // namespace game
