/*
 * Compares how a built road piece really turns with the angle it is listed under. Measure
 * expresses the exit's forward axis in the entrance's frame and turns it into yaw and pitch;
 * CheckListed holds both against the listing and throws on a mismatch.
 */
#include "game/race/road/RoadPieceTurn.h"

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/scene/Node.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

constexpr float kDegrees = 57.29577951308232f;

const char* KindName(RoadType kind) {
    switch (kind) {
        case RoadType::Straight:
            return "a straight";
        case RoadType::HorizontalCurve:
            return "a horizontal curve";
        case RoadType::VerticalCurve:
            return "a vertical curve";
    }
    return "a piece";
}

}  // namespace

RoadPieceTurn RoadPieceTurn::Measure(const engine::Node& entrance, const engine::Node& exit) {
    const glm::vec3 f = exit.Forward();
    const float x = glm::dot(f, entrance.Right());
    const float y = glm::dot(f, entrance.Up());
    const float z = glm::dot(f, entrance.Forward());
    RoadPieceTurn turn;
    turn.yaw = std::atan2(x, z) * kDegrees;
    // Dividing the climb by the horizontal length keeps pitch independent of yaw. An exit rising
    // 10 degrees gives -10, whichever way it also turns.
    turn.pitch = -std::atan2(y, std::sqrt(x * x + z * z)) * kDegrees;
    return turn;
}

void RoadPieceTurn::CheckListed(const engine::Node& entrance, const engine::Node& exit,
                                const std::string& piece, RoadType kind, float listedAngle) {
    const RoadPieceTurn turn = Measure(entrance, exit);
    // The axis that the kind does not use must stay near 0, so a horizontal curve that also climbs
    // is rejected. Listed at 30 degrees, a yaw of 29.6 passes and 29.4 throws.
    const float wantedYaw = kind == RoadType::HorizontalCurve ? listedAngle : 0;
    const float wantedPitch = kind == RoadType::VerticalCurve ? listedAngle : 0;
    if (std::abs(turn.yaw - wantedYaw) <= kToleranceDegrees &&
        std::abs(turn.pitch - wantedPitch) <= kToleranceDegrees)
        return;
    std::ostringstream message;
    message << std::fixed;
    message.precision(1);
    message << "road piece " << piece << " is listed as " << KindName(kind);
    if (kind != RoadType::Straight) message << " of " << listedAngle << " degrees";
    message << " but turns " << turn.yaw << " degrees to the side and " << turn.pitch
            << " degrees up or down";
    throw GameLogicException(message.str());
}

}  // namespace game
