#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/race/road/RoadPieceDescription.h"
#include "game/runtime/components/EntityLogic.h"

namespace engine {
class Node;
}

namespace game {

// One road piece of the entity group "Road". Its entrance lies on the centre line where cars
// drive in, looking along the road; its exit is where the next piece's entrance goes. The piece
// builds its nodes, mesh and road colliders from its prefab's description when it is made.
class RoadEntity : public EntityLogic {
public:
    void BindFields(const engine::PrefabFields& fields) override;

    engine::Node* EntranceTransform() const { return entranceTransform; }
    engine::Node* ExitTransform() const { return exitTransform; }
    float RoadLength() const { return roadLength; }
    const RoadPieceDescription& Description() const { return description; }
    // The node of the finish line's collider, or null when the piece has none.
    engine::Node* FinishLine() const { return finishLine; }

    // The centre line point, forward, up and right of the road at (or level with) a point.
    virtual void CalculateRoadInfosAtPoint(const glm::vec3& pointOnRoad, glm::vec3& roadCenter,
                                           glm::vec3& roadForward, glm::vec3& roadUp,
                                           glm::vec3& roadRight) const = 0;
    virtual void GetRandomPositionInRoad(glm::vec3& randomPosition, glm::quat& roadTangentRotation,
                                         float positionMinWidth) const = 0;
    // 0 at the entrance, 1 at the exit; below 0 behind it and above 1 past it.
    virtual float CalculatePercentAlongRoad(const glm::vec3& pointOnRoad) const = 0;
    // Unclamped: fractions outside [0, 1] extrapolate.
    virtual glm::vec3 GetRoadCenterPositionAlongRoadPercent(float percent) const = 0;
    // The centre at that fraction moved to a random side by up to the half width less the reserve.
    virtual glm::vec3 GetRoadRandomPositionAlongRoadPercent(float percent,
                                                            float reserveWidthToEdge) const = 0;

protected:
    engine::Node* entranceTransform = nullptr;
    engine::Node* exitTransform = nullptr;
    float roadLength = 0;
    RoadPieceDescription description;
    engine::Node* finishLine = nullptr;

    static float RoadHalfWidth();
    static float RoadWidth();
};

// A straight piece from entrance to exit.
class StraightRoadEntity final : public RoadEntity {
public:
    void CalculateRoadInfosAtPoint(const glm::vec3& pointOnRoad, glm::vec3& roadCenter,
                                   glm::vec3& roadForward, glm::vec3& roadUp,
                                   glm::vec3& roadRight) const override;
    void GetRandomPositionInRoad(glm::vec3& randomPosition, glm::quat& roadTangentRotation,
                                 float positionMinWidth) const override;
    float CalculatePercentAlongRoad(const glm::vec3& pointOnRoad) const override;
    glm::vec3 GetRoadCenterPositionAlongRoadPercent(float percent) const override;
    glm::vec3 GetRoadRandomPositionAlongRoadPercent(float percent, float reserveWidthToEdge) const override;
};

// A piece whose centre line is an arc about curveCenter; the centre's forward axis is the
// normal of the circle, turned so that cross(normal, centre to road) points along the road.
class CurveRoadEntity final : public RoadEntity {
public:
    void BindFields(const engine::PrefabFields& fields) override;

    engine::Node* CurveCenter() const { return curveCenter; }
    float CurveRadius() const { return curveRadius; }

    void CalculateRoadInfosAtPoint(const glm::vec3& pointOnRoad, glm::vec3& roadCenter,
                                   glm::vec3& roadForward, glm::vec3& roadUp,
                                   glm::vec3& roadRight) const override;
    void GetRandomPositionInRoad(glm::vec3& randomPosition, glm::quat& roadTangentRotation,
                                 float positionMinWidth) const override;
    float CalculatePercentAlongRoad(const glm::vec3& pointOnRoad) const override;
    glm::vec3 GetRoadCenterPositionAlongRoadPercent(float percent) const override;
    glm::vec3 GetRoadRandomPositionAlongRoadPercent(float percent, float reserveWidthToEdge) const override;

private:
    engine::Node* curveCenter = nullptr;
    float curveRadius = 0;
};

}  // namespace game
