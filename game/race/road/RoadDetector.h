#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace engine {
class Node;
}

namespace game {

class RoadEntity;

// Finds the road piece under a point every frame by casting a ray down the road's last known up
// onto the Road layer, and the road's frame there. Runs before every other component of its
// entity, so they all see this frame's road.
class RoadDetector final : public EntityComponentBase {
public:
    static constexpr float DetectDistance = 100;

    // Tests from a node the caller owns (the race camera's); it stays when the detector goes.
    explicit RoadDetector(engine::Node* detectorTransform);
    // Tests from a node of its own named "<name> Road Detector", gone with the detector. The
    // driving moves it as the car's logical position.
    explicit RoadDetector(const std::string& detectorName);
    ~RoadDetector() override;

    int ID() const override { return EntityComponentID::RoadDetector; }
    int Priority() const override { return EntityComponentPriority::RoadDetector; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void DetectRoad();

    engine::Node* DetectorTransform() const { return detectorTransform; }
    RoadEntity* CurrentRoadEntity() const { return currentRoadEntity; }
    const glm::vec3& CurrentRoadSurfacePoint() const { return currentRoadSurfacePoint; }
    const glm::vec3& CurrentRoadCenter() const { return currentRoadCenter; }
    const glm::vec3& CurrentRoadForward() const { return currentRoadForward; }
    const glm::vec3& CurrentRoadUp() const { return currentRoadUp; }
    const glm::vec3& CurrentRoadRight() const { return currentRoadRight; }
    const glm::vec3& LocalPositionInRoadSection() const { return localPositionInRoadSection; }

private:
    void LoseRoad();

    engine::Node* detectorTransform = nullptr;
    bool detectorTransformComeFromOutside = false;
    std::unique_ptr<engine::Node> ownNode;
    const engine::Node* lastHitNode = nullptr;
    RoadEntity* currentRoadEntity = nullptr;
    glm::vec3 currentRoadSurfacePoint{0.0f};
    glm::vec3 currentRoadCenter{0.0f};
    glm::vec3 currentRoadForward{0, 0, 1};
    glm::vec3 currentRoadUp{0, 1, 0};
    glm::vec3 currentRoadRight{1, 0, 0};
    glm::vec3 localPositionInRoadSection{0.0f};
};

}  // namespace game
