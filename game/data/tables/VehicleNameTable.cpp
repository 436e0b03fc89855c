/*
 * A missing row and an empty name are treated alike: level 7 then reads "Car 7".
 */
#include "game/data/tables/VehicleNameTable.h"

namespace game {

std::string VehicleNameTable::NameOf(int carLevel) {
    const Row* row = Find(carLevel);
    if (row && !row->Name().empty()) return row->Name();
    return "Car " + std::to_string(carLevel);
}

}  // namespace game
