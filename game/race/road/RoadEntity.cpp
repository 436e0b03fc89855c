/*
 * Builds a road piece from its prefab's description and answers questions about its geometry: the
 * road's frame at a point, how far along a point lies, and where a given fraction or a random spot
 * is. BindFields must run first, since the geometry methods read the nodes it stores. Straight
 * pieces work from the line between entrance and exit, curves from angles about the circle's
 * centre. Node poses are read afresh on each call, so the answers follow a piece that is moved
 * after it is built.
 */
#include "game/race/road/RoadEntity.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabFields.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadPieceBuilder.h"
#include "game/runtime/common/RaceRandom.h"

namespace game {
namespace {

// Draws come from the shared RaceRandom, so adding, dropping or reordering a call changes what
// later callers get.
float Uniform(float min, float max) { return RaceRandom::Get().Range(min, max); }
float Uniform01() { return RaceRandom::Get().Value(); }

bool Approximately(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-3f; }

}  // namespace

void RoadEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    const nlohmann::json* piece = fields.Raw("piece");
    if (!piece) fields.Fail("piece", "a road piece needs its description");
    try {
        description = RoadPieceDescription::FromJson(*piece);
    } catch (const std::runtime_error& e) {
        // The parse error names the bad key; passing its text on ties it to this prefab's field.
        fields.Fail("piece", e.what());
    }
    // The nodes hang under the prefab's root, so the pointers kept below only borrow them.
    const RoadPieceBuilder::Nodes nodes = RoadPieceBuilder::Build(fields.Root(), description, this);
    entranceTransform = nodes.entrance;
    exitTransform = nodes.exit;
    finishLine = nodes.finishLine;
    roadLength = description.path.Length();
}

float RoadEntity::RoadWidth() { return SettingUtility::GameSetting().roadWidth; }
float RoadEntity::RoadHalfWidth() { return SettingUtility::GameSetting().RoadHalfWidth(); }

// --- straight ---

void StraightRoadEntity::CalculateRoadInfosAtPoint(const glm::vec3& p, glm::vec3& center, glm::vec3& forward,
                                                   glm::vec3& up, glm::vec3& right) const {
    const glm::vec3 e = entranceTransform->Position();
    const glm::vec3 x = exitTransform->Position();
    center = e + RaceMath::Project(p - e, x - e);
    forward = entranceTransform->Forward();
    up = entranceTransform->Up();
    right = entranceTransform->Right();
}

float StraightRoadEntity::CalculatePercentAlongRoad(const glm::vec3& p) const {
    const glm::vec3 e = entranceTransform->Position();
    const glm::vec3 f = entranceTransform->Forward();
    const float length = glm::length(exitTransform->Position() - e);
    if (length < RaceMath::kEpsilon) return 0;
    // Measuring along the forward axis ignores side and height offsets. On a 40 m piece a point 10
    // m past the entrance gives 10 / 40 = 0.25, and one 10 m behind it gives -0.25.
    return glm::dot(p - e, f) / length;
}

glm::vec3 StraightRoadEntity::GetRoadCenterPositionAlongRoadPercent(float t) const {
    const glm::vec3 e = entranceTransform->Position();
    return e + (exitTransform->Position() - e) * t;
}

glm::vec3 StraightRoadEntity::GetRoadRandomPositionAlongRoadPercent(float t, float reserveWidthToEdge) const {
    const glm::vec3 center = GetRoadCenterPositionAlongRoadPercent(t);
    const glm::vec3 side = Uniform01() > 0.5f ? entranceTransform->Right() : -entranceTransform->Right();
    // A reserve wider than the half width leaves the point on the centre line. With a half width
    // of 5 and a reserve of 1 the offset is 0 to 4 m.
    return center + side * Uniform(0, std::max(0.0f, RoadHalfWidth() - reserveWidthToEdge));
}

void StraightRoadEntity::GetRandomPositionInRoad(glm::vec3& position, glm::quat& rotation,
                                                 float positionMinWidth) const {
    const glm::vec3 e = entranceTransform->Position();
    const glm::vec3 x = exitTransform->Position();
    const float half = RoadWidth() / 2;
    // Drawn in a statement of its own to fix the order of the two draws, as C++ leaves operand
    // order within one expression open.
    const float along = Uniform01();
    // The margin is kept at both edges: with a width of 10 and a margin of 1 the offset runs from
    // -4 to 4 m.
    position = e + (x - e) * along +
               entranceTransform->Right() * Uniform(positionMinWidth - half, half - positionMinWidth);
    rotation = entranceTransform->Rotation();
}

// --- curve ---

void CurveRoadEntity::BindFields(const engine::PrefabFields& fields) {
    // The base call has to come first: it builds the CurveCenter node looked up next and fills the
    // description that gives the radius.
    RoadEntity::BindFields(fields);
    curveCenter = fields.Root().Find("CurveCenter");
    if (!curveCenter) fields.Fail("piece", "a curve piece needs an angle");
    curveRadius = description.path.radius;
}

void CurveRoadEntity::CalculateRoadInfosAtPoint(const glm::vec3& p, glm::vec3& center, glm::vec3& forward,
                                                glm::vec3& up, glm::vec3& right) const {
    const glm::vec3 c = curveCenter->Position();
    const glm::vec3 n = curveCenter->Forward();
    const glm::vec3 v = RaceMath::ProjectOnPlane(p - c, n);
    const glm::vec3 vn = RaceMath::SafeNormalize(v);
    // Only the direction of v counts here; pushing it out to curveRadius gives the centre line
    // point at p's angle.
    center = c + vn * curveRadius;
    forward = RaceMath::SafeNormalize(glm::cross(n, v));
    const glm::vec3 d = RaceMath::SafeNormalize(entranceTransform->Position() - c);
    const glm::vec3 entranceUp = entranceTransform->Up();
    // A normal at 90 degrees to the entrance's up means the circle stands upright. Each branch
    // orders its cross product by the side the centre lies on, so right stays the driver's right.
    if (std::abs(RaceMath::Angle(n, entranceUp) - 90.0f) < 0.1f) {
        // A vertical curve: the circle lies below the road on a crest, above it in a dip.
        right = Approximately(d, entranceUp) ? glm::cross(vn, forward) : glm::cross(forward, vn);
    } else {
        // In a flat left turn d equals the entrance's right and n points down; in a right turn n
        // points up. Swapping the operands cancels that flip.
        right =
            Approximately(d, entranceTransform->Right()) ? glm::cross(forward, n) : glm::cross(n, forward);
    }
    up = glm::cross(forward, right);
}

float CurveRoadEntity::CalculatePercentAlongRoad(const glm::vec3& p) const {
    const glm::vec3 c = curveCenter->Position();
    const glm::vec3 n = curveCenter->Forward();
    const glm::vec3 from = RaceMath::SafeNormalize(entranceTransform->Position() - c);
    // Only the angle in the circle's plane counts: height above a horizontal curve and the side
    // offset on a vertical curve move a point off that plane, not along the road.
    const glm::vec3 to = RaceMath::SafeNormalize(RaceMath::ProjectOnPlane(p - c, n));
    const float total = RaceMath::Angle(from, RaceMath::SafeNormalize(exitTransform->Position() - c));
    if (total < RaceMath::kEpsilon) return 0;
    // The total has no sign, so the direction comes from turning about n, which is positive the
    // way cars drive. On a 30 degree arc a point 15 degrees in gives 0.5, and one 3 degrees before
    // the entrance gives -0.1.
    return RaceMath::SignedAngle(from, to, n) / total;
}

glm::vec3 CurveRoadEntity::GetRoadCenterPositionAlongRoadPercent(float t) const {
    const glm::vec3 c = curveCenter->Position();
    const glm::vec3 from = RaceMath::SafeNormalize(entranceTransform->Position() - c);
    const glm::vec3 to = RaceMath::SafeNormalize(exitTransform->Position() - c);
    // Slerp turns at an even rate, so equal steps of t cover equal lengths of arc.
    return c + curveRadius * RaceMath::SlerpUnclamped(from, to, t);
}

glm::vec3 CurveRoadEntity::GetRoadRandomPositionAlongRoadPercent(float t, float reserveWidthToEdge) const {
    const glm::vec3 center = GetRoadCenterPositionAlongRoadPercent(t);
    // On a flat curve the radius runs across the road, so this direction and its opposite are the
    // two sides.
    glm::vec3 outward = RaceMath::SafeNormalize(center - curveCenter->Position());
    // On a vertical curve the radial direction is the road's up: stay on the surface and go sideways.
    if (std::abs(glm::dot(outward, entranceTransform->Up())) > 0.5f &&
        std::abs(RaceMath::Angle(curveCenter->Forward(), entranceTransform->Up()) - 90.0f) < 0.1f)
        outward = curveCenter->Forward();
    const glm::vec3 side = Uniform01() > 0.5f ? outward : -outward;
    return center + side * Uniform(0, std::max(0.0f, RoadHalfWidth() - reserveWidthToEdge));
}

void CurveRoadEntity::GetRandomPositionInRoad(glm::vec3& position, glm::quat& rotation,
                                              float /*minWidth*/) const {
    const glm::vec3 c = curveCenter->Position();
    const glm::vec3 q = c + RaceMath::SlerpUnclamped(entranceTransform->Position() - c,
                                                     exitTransform->Position() - c, Uniform01());
    glm::vec3 center, forward, up, right;
    CalculateRoadInfosAtPoint(q, center, forward, up, right);
    const float half = RoadHalfWidth();
    const float across = Uniform01();
    // Blends from the right edge to the left one. With a half width of 5, an across of 0.25 lands
    // 2.5 m right of the centre.
    position = (q + right * half) + ((q - right * half) - (q + right * half)) * across;
    rotation = RaceMath::LookRotation(forward, entranceTransform->Up());
}

}  // namespace game
