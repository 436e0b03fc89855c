#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// Vector helpers of the race rules: look rotations, angles about an axis and arc interpolation.
// y is up, +z forward, +x right.
struct RaceMath {
    static constexpr float kEpsilon = 1e-5f;

    // The rotation whose +z is `forward` and whose +y leans towards `up`.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    static glm::vec3 Project(const glm::vec3& v, const glm::vec3& onto);
    static glm::vec3 SafeNormalize(const glm::vec3& v);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Signed angle in degrees from `from` to `to`, positive turning about `axis`.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    // Spherical interpolation of directions, unclamped: t outside [0, 1] keeps turning.
    static glm::vec3 SlerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    // Degrees folded into -180..180.
    static float FoldAngle(float degrees);
    // The local yaw of a rotation (about y), folded into -180..180.
    static float Yaw(const glm::quat& rotation);
    static glm::quat YawRotation(float degrees);
    static glm::quat PitchRotation(float degrees);
    // Turns `from` towards `to` by at most maxDegrees.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);
};

}  // namespace game
