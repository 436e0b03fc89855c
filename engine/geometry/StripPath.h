#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The centre line a strip follows, in the strip's local space: it starts at the origin heading
// +z with +y up. A line runs straight ahead; an arc bends about the local y axis (a horizontal
// curve, the road turns) or the local x axis (a vertical curve, the road climbs or falls).
struct StripPath {
    enum class Kind { Line, Arc };
    enum class Bend { Horizontal, Vertical };

    Kind kind = Kind::Line;
    float length = 10.0f;  // Line: metres
    float radius = 20.0f;  // Arc: radius of the centre line, metres
    // Arc: signed degrees. Positive turns right (horizontal) or pitches down (vertical), the
    // same sense as a positive Euler angle about that axis.
    float angle = 30.0f;
    Bend bend = Bend::Horizontal;

    static StripPath Line(float length);
    static StripPath Arc(float radius, float angleDegrees, Bend bend = Bend::Horizontal);

    // The orientation of the path at one point: where it is and which way forward, up and right.
    struct Frame {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
        glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
        glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    };

    // Length of the centre line.
    float Length() const;
    // The frame after `distance` metres along the centre line (clamped to the path).
    Frame At(float distance) const;
    Frame End() const { return At(Length()); }
    // Centre of the arc's circle (the origin for a line).
    glm::vec3 ArcCenter() const;
    // The axis the arc turns about, in the strip's local space.
    glm::vec3 ArcAxis() const;
};

}  // namespace engine
