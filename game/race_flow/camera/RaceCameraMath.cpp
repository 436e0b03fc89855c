/*
 * Shared formulas for the camera movements, so that they agree on distance, field of view and
 * rotation where one hands over to the next. Distance and field of view both grow from the car's
 * speed above its base speed.
 */
#include "game/race_flow/camera/RaceCameraMath.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/data/settings/CarSetting.h"
#include "game/data/settings/MatchCameraSetting.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"

namespace game {

float RaceCameraMath::ExcessSpeed(const CarEntity& car, bool& hasMovement) {
    const auto* movement = car.GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
    hasMovement = movement != nullptr;
    if (!movement) return 0;
    // Without a car setting the base is 0, so the whole forward speed counts as excess.
    const float base = car.GetCarSetting() ? car.GetCarSetting()->ForwardSpeed() : 0;
    // Driving below base speed counts as no excess, so braking does not pull the camera closer
    // than the minimum.
    return std::max(0.0f, movement->forwardSpeed - base);
}

float RaceCameraMath::TargetDistance(const MatchCameraSetting& s, const CarEntity& car) {
    bool hasMovement = false;
    const float excess = ExcessSpeed(car, hasMovement);
    if (!hasMovement) return s.minDistanceToTarget;
    // With minimum 5, maximum 8 and factor 0.1, an excess of 20 gives 7 and one of 50 is held at
    // 8. The inner max keeps the upper bound from falling below the lower, which std::clamp does
    // not allow.
    return std::clamp(s.minDistanceToTarget + s.distanceChangeFactorByTargetSpeed * excess,
                      s.minDistanceToTarget, std::max(s.minDistanceToTarget, s.maxDistanceToTarget));
}

float RaceCameraMath::TargetFov(const MatchCameraSetting& s, const CarEntity& car) {
    bool hasMovement = false;
    const float excess = ExcessSpeed(car, hasMovement);
    if (!hasMovement) return s.minFOV;
    return std::clamp(s.minFOV + s.fovChangeFactorByTargetSpeed * excess, s.minFOV,
                      std::max(s.minFOV, s.maxFOV));
}

glm::quat RaceCameraMath::ChaseRotation(const glm::vec3& roadForward, const glm::vec3& roadUp,
                                        const glm::vec3& from, const glm::vec3& target,
                                        float lookToTargetPercent) {
    const glm::quat along = RaceMath::LookRotation(roadForward, roadUp);
    const glm::vec3 toTarget = target - from;
    // A camera practically on the target has no direction to look in, so it keeps to the road.
    const glm::quat at = glm::length(toTarget) > 1e-4f ? RaceMath::LookRotation(toTarget, roadUp) : along;
    // 0 looks straight along the road, 1 straight at the target, and 0.5 halfway between the two.
    return glm::slerp(along, at, std::clamp(lookToTargetPercent, 0.0f, 1.0f));
}

RoadDetector* RaceCameraMath::DetectorOf(const CarEntity& car) {
    return car.GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
}

}  // namespace game
