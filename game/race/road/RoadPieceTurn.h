#pragma once

#include <string>

#include "game/race/road/RoadType.h"

namespace engine {
class Node;
}

namespace game {

// How far a built road piece turns from its entrance to its exit, in the entrance's frame, with
// the signs the road name set lists curves by: yaw positive to the right, pitch negative uphill.
struct RoadPieceTurn {
    float yaw = 0;
    float pitch = 0;

    // The listed angle and the built one may differ by rounding, never by a piece.
    static constexpr float kToleranceDegrees = 0.5f;

    static RoadPieceTurn Measure(const engine::Node& entrance, const engine::Node& exit);

    // Throws GameLogicException naming the piece when it does not turn as it is listed: a straight
    // not at all, a horizontal curve by listedAngle to the side only, a vertical one by listedAngle
    // up or down only. The road's layout adds up the listed angles, so a piece that turns otherwise
    // would bend the whole road away from what the race was laid out for.
    static void CheckListed(const engine::Node& entrance, const engine::Node& exit, const std::string& piece,
                            RoadType kind, float listedAngle);
};

}  // namespace game
