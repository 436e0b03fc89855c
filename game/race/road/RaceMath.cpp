/*
 * Vector, angle and rotation helpers for the race code, with +Z as forward, +Y as up and angles in
 * degrees. They keep no state, and near-zero vectors get a fixed fallback instead of a division by
 * zero.
 */
#include "game/race/road/RaceMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace game {

// Builds the axes right, up and forward as matrix columns. Up need not be perpendicular to
// forward, because it is recomputed from the other two.
glm::quat RaceMath::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < kEpsilon) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / length;
    glm::vec3 r = glm::cross(up, f);
    // Up is zero or parallel to forward, so another reference is taken: world up, or -Z when
    // forward itself is nearly vertical.
    if (glm::length(r) < kEpsilon)
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// Dividing by the squared length means the normal need not be a unit vector. A near-zero normal
// returns the input unchanged.
glm::vec3 RaceMath::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    const float n2 = glm::dot(planeNormal, planeNormal);
    if (n2 < kEpsilon * kEpsilon) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / n2);
}

glm::vec3 RaceMath::Project(const glm::vec3& v, const glm::vec3& onto) {
    const float n2 = glm::dot(onto, onto);
    if (n2 < kEpsilon * kEpsilon) return glm::vec3(0);
    return onto * (glm::dot(v, onto) / n2);
}

glm::vec3 RaceMath::SafeNormalize(const glm::vec3& v) {
    const float l = glm::length(v);
    return l < kEpsilon ? glm::vec3(0) : v / l;
}

float RaceMath::Angle(const glm::vec3& from, const glm::vec3& to) {
    const float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (d < kEpsilon * kEpsilon) return 0;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)));
}

// Positive when the turn is counter-clockwise seen from the tip of the axis: about +Y, from +Z to
// +X is +90.
float RaceMath::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float a = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

glm::vec3 RaceMath::SlerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return from + (to - from) * t;
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    const float omega = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Length is blended apart from direction and also runs past the ends: lengths 2 and 4 give 3
    // at 0.5 and 5 at 1.5.
    const float length = lf + (lt - lf) * t;
    if (omega < 1e-4f) return SafeNormalize(a + (b - a) * t) * length;
    // Turn about the plane's normal by t times the angle, which also carries on past the ends.
    glm::vec3 axis = glm::cross(a, b);
    // Opposite directions define no turning plane, so the straight blend is used.
    if (glm::length(axis) < kEpsilon) return SafeNormalize(a + (b - a) * t) * length;
    axis = glm::normalize(axis);
    return glm::angleAxis(omega * t, axis) * a * length;
}

float RaceMath::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Brings an angle into -180 to 180: 270 becomes -90 and 540 becomes 180. Both ends are kept as
// they are.
float RaceMath::FoldAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

float RaceMath::Yaw(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return FoldAngle(glm::degrees(std::atan2(f.x, f.z)));
}

glm::quat RaceMath::YawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

glm::quat RaceMath::PitchRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

glm::quat RaceMath::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped to measure the shorter turn.
    const float d = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // For rotations 90 degrees apart and a limit of 30, this goes a third of the way.
    return Slerp(from, to, maxDegrees / angle);
}

glm::quat RaceMath::Slerp(const glm::quat& from, const glm::quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace game
