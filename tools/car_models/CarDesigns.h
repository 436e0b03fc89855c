#pragma once

#include <cstdint>
#include <vector>

namespace car_models {

// The body shapes; each has its own proportions and silhouette.
enum class Family { City, Sedan, Pickup, Muscle, Sports, Super, Racer, Hyper };
enum class WheelStyle { Steel, Hubcap, Alloy, Sport, Chrome, Gold, Neon };
enum class Spoiler { None, Lip, Duck, Wing, BigWing, Fin };

// How one car level looks: a body family and what sits on it. Colours are 0xRRGGBB.
struct CarDesign {
    Family family;
    uint32_t paint;
    uint32_t roof;    // cabin roof (two-tone when it differs from the paint)
    uint32_t accent;  // stripes, skirts, wing
    uint32_t trim;    // bumpers and small parts: black, chrome or gold
    int stripes;      // 0 none, 1 one wide centre stripe, 2 twin stripes
    Spoiler spoiler;
    WheelStyle wheels;
    bool skirts;      // side skirts in the accent colour
    bool scoop;       // bonnet scoop (a chrome blower on the best muscle car)
    bool roofExtras;  // roof rack, light bar or roof intake, by family
    bool exhausts;    // chrome tail pipes
    bool glow;        // bright accent lines along the flanks
    bool tracks;      // crawler tracks instead of tyres (the wheels become the sprockets)
};

// One design per car level, level 1 first.
const std::vector<CarDesign>& CarDesigns();

}  // namespace car_models
