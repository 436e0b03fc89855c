#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tools/car_models/CarDesigns.h"

namespace car_models {

// The entity prefab of one car model: parts with meshes and disabled colliders, wheel pivots,
// effects and the CarModelEntity fields, sized from the meshes themselves.
nlohmann::json BuildCarPrefab(const std::string& name, const CarDesign& design);

}  // namespace car_models
