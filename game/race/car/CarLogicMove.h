#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/race/car/CarComponent.h"

namespace game {

// Slides the car's logical point (its road detector's node) along the road surface by the car's
// forward and side speeds, in the road's own axes. Forward speed approaches the target speed;
// side speed approaches the steering and stops at the road edge.
class CarLogicMove final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarLogicMove; }
    int Priority() const override { return EntityComponentPriority::CarLogicMove; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Steering in [-1, 1], -1 full left.
    void MoveSide(float controlPercent);

    // The road detector node's world pose; throws std::logic_error without a road detector.
    glm::vec3 LogicPosition() const;
    glm::quat LogicRotation() const;

    // Puts the car's node on the logical point and turns it towards the point's rotation.
    static void FollowLogicPoint(CarEntity& car, float dt);

private:
    void ForwardSpeedUpdate(CarMovementProperty& movement, float dt) const;
    float SideSpeedUpdate(CarMovementProperty& movement, const RoadDetector& detector, float dt) const;
};

}  // namespace game
