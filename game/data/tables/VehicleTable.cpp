/*
 * Takes the highest car level from the last row, so rows must be stored in ascending id order.
 */
#include "game/data/tables/VehicleTable.h"

#include <stdexcept>

namespace game {

int VehicleTable::MaximumVehicleLevel() {
    if (valueList.empty()) throw std::out_of_range("VehicleTable has no rows");
    return valueList.back().Id();
}

}  // namespace game
