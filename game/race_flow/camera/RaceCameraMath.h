#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

class CarEntity;
class RoadDetector;
struct MatchCameraSetting;

// The numbers the race camera's movements share.
class RaceCameraMath {
public:
    // Speed above the car's base forward speed; 0 without a movement property.
    static float ExcessSpeed(const CarEntity& car, bool& hasMovement);
    static float TargetDistance(const MatchCameraSetting& s, const CarEntity& car);
    static float TargetFov(const MatchCameraSetting& s, const CarEntity& car);
    // Blend between looking along the road and looking from `from` at `target`.
    static glm::quat ChaseRotation(const glm::vec3& roadForward, const glm::vec3& roadUp,
                                   const glm::vec3& from, const glm::vec3& target, float lookToTargetPercent);
    static RoadDetector* DetectorOf(const CarEntity& car);
};

}  // namespace game
