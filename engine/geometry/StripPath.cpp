/*
 * Turns a distance along a straight or circular path into a position and rotation, clamping it to
 * the path's length and then swinging the start point about the arc's centre by the matching share
 * of the angle.
 */
#include "engine/geometry/StripPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

StripPath StripPath::Line(float length) {
    StripPath p;
    p.kind = Kind::Line;
    p.length = length;
    return p;
}

StripPath StripPath::Arc(float radius, float angleDegrees, Bend bend) {
    StripPath p;
    p.kind = Kind::Arc;
    p.radius = radius;
    p.angle = angleDegrees;
    p.bend = bend;
    return p;
}

float StripPath::Length() const {
    if (kind == Kind::Line) return std::max(0.0f, length);
    return std::abs(glm::radians(angle)) * std::max(0.0f, radius);
}

glm::vec3 StripPath::ArcAxis() const {
    return bend == Bend::Horizontal ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
}

glm::vec3 StripPath::ArcCenter() const {
    if (kind == Kind::Line) return glm::vec3(0.0f);
    const float side = angle < 0 ? -1.0f : 1.0f;
    // A right turn bends around a centre on the right; a downward pitch around one below.
    return bend == Bend::Horizontal ? glm::vec3(side * radius, 0, 0) : glm::vec3(0, -side * radius, 0);
}

StripPath::Frame StripPath::At(float distance) const {
    const float total = Length();
    const float d = std::clamp(distance, 0.0f, total);
    Frame f;
    if (kind == Kind::Line) {
        f.position = glm::vec3(0, 0, d);
        return f;
    }
    // A path of zero length takes no turn, which avoids dividing zero by zero.
    const float turned = total > 0 ? glm::radians(angle) * (d / total) : 0.0f;
    f.rotation = glm::angleAxis(turned, ArcAxis());
    const glm::vec3 c = ArcCenter();
    // -c reaches from the centre to the origin. For radius 20 and a 90 degree right turn, c is
    // (20, 0, 0) and the end lies at (20, 0, 20).
    f.position = c + f.rotation * (-c);
    return f;
}

}  // namespace engine
