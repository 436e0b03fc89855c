#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/car_models/CarDesigns.h"

namespace car_models {

// The entity prefab of one car model: parts with meshes and disabled colliders, wheel pivots,
// effects and the CarModelEntity fields, sized from the meshes themselves.
nlohmann::json BuildCarPrefab(const std::string& name, const CarDesign& design);

// The tread texture of crawler tracks (asset path), and its picture: dark rubber with raised
// bars across, repeating along the band.
inline constexpr const char* kBandTexture = "Assets/Game/Texture/CaterpillarBand.png";
struct BandTexture {
    int width, height;
    std::vector<uint8_t> rgba;
};
BandTexture MakeBandTexture();

}  // namespace car_models
