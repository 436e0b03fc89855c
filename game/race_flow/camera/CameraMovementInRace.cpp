/*
 * Runs the lasting chase view once the timed camera movements are done. Each late update moves the
 * camera entity back along the road from the car, detects the road at that place and sets the
 * camera above its surface. Rotation, field of view and jump height are then applied to the camera
 * and to CameraRoot. Distance and field of view carry over between frames and approach their
 * targets at limited speeds.
 */
#include "game/race_flow/camera/CameraMovementInRace.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/RaceCameraMath.h"

namespace game {
namespace {

// Steps by at most maxDelta and lands exactly on the target: from 5 towards 8 with 0.5 gives 5.5,
// towards 5.2 gives 5.2.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void CameraMovementInRace::OnComponentAttach() {
    RaceCameraComponent::OnComponentAttach();
    RaceCameraEntity* camera = SpecificEntity();
    cameraSetting = camera->MatchCameraSetting();
    // Distance starts at its target for the car's present speed, while the field of view starts
    // from what the previous movement left and closes in from there.
    currentDistanceToTarget = focusCarEntity ? RaceCameraMath::TargetDistance(cameraSetting, *focusCarEntity)
                                             : cameraSetting.minDistanceToTarget;
    currentFov = camera->Camera()->fieldOfView;
}

void CameraMovementInRace::OnEntityLateUpdate(float elapseSeconds, float) {
    RaceCameraEntity* camera = SpecificEntity();
    auto* detector = camera->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    if (!focusCarEntity || !focusCarEntity->Available() || !detector) return;
    const MatchCameraSetting& s = cameraSetting;
    engine::Node& node = *camera->CachedTransform();
    const glm::vec3 carPosition = focusCarEntity->CachedTransform()->Position();
    if (!detector->CurrentRoadEntity()) {
        // With no road yet, detection is tried from the car's own position, so the step back below
        // has a road direction to follow.
        node.SetPosition(carPosition);
        detector->DetectRoad();
    }
    const float targetDistance = RaceCameraMath::TargetDistance(s, *focusCarEntity);
    currentDistanceToTarget =
        MoveTowards(currentDistanceToTarget, targetDistance, s.distanceChangeSpeed * elapseSeconds);
    node.SetPosition(carPosition - detector->CurrentRoadForward() * currentDistanceToTarget);
    // Detected again after the move, because the road behind the car may bend or slope
    // differently; the up, surface point and forward used below come from this second pass.
    detector->DetectRoad();
    const glm::vec3 up = detector->CurrentRoadUp();
    const glm::vec3 position = detector->CurrentRoadSurfacePoint() + up * s.heightToRoadSurface;
    node.SetPosition(position);
    const glm::quat wanted = RaceCameraMath::ChaseRotation(detector->CurrentRoadForward(), up, position,
                                                           carPosition, s.lookToTargetPercent);
    engine::Node& root = *camera->CameraRoot();
    // At 0.02 seconds a frame this closes 20% of the remaining turn; from 0.1 seconds on, the cap
    // makes it snap instead of overshooting.
    root.SetRotation(glm::slerp(root.Rotation(), wanted, std::min(1.0f, 10 * elapseSeconds)));
    currentFov = MoveTowards(currentFov, RaceCameraMath::TargetFov(s, *focusCarEntity),
                             s.fovChangeSpeed * elapseSeconds);
    camera->Camera()->fieldOfView = currentFov;
    glm::vec3 local = root.LocalPosition();
    local.y = s.followHeightWhenCarJumping &&
                      focusCarEntity->ContainComponent(EntityComponentID::CarRampBoosterJump) &&
                      focusCarEntity->XRotateRoot()
                  ? focusCarEntity->XRotateRoot()->LocalPosition().y
                  : 0.0f;
    root.SetLocalPosition(local);
}

}  // namespace game
