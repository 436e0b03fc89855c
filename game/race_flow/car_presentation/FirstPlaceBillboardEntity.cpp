/*
 * Copies the camera root's rotation on each update instead of aiming at the camera's position;
 * while there is no race camera the marker keeps its last rotation.
 */
#include "game/race_flow/car_presentation/FirstPlaceBillboardEntity.h"

#include "engine/scene/Node.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

void FirstPlaceBillboardEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    RaceCameraEntity* camera = CommonUtility::CurrentRaceCamera();
    if (camera && CachedTransform()) CachedTransform()->SetRotation(camera->CameraRoot()->Rotation());
}

}  // namespace game
