/*
 * Sets up the race camera from its prefab and keeps it reusable across showings. Binding fills the
 * default settings and the node pointers, OnInit resolves the camera and the pass from those
 * nodes, and each OnShow starts with a fresh material copy, no override and centred roots. OnHide
 * undoes the material swap. ChaseAgain is where a finished movement passes the camera on to the
 * chase.
 */
#include "game/race_flow/camera/RaceCameraEntity.h"

#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/PostProcessPass.h"
#include "engine/scene/PrefabFields.h"
#include "game/race_flow/camera/CameraMovementInRace.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

// Values land in the default setting; an override, when set, takes precedence over all of them at
// once.
void RaceCameraEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    auto& s = matchCameraSetting;
    fields.Bind("beginCameraMovementDuration", s.beginCameraMovementDuration);
    fields.Bind("beginDistanceToTarget", s.beginDistanceToTarget);
    fields.Bind("beginHeightToRoadSurface", s.beginHeightToRoadSurface);
    fields.Bind("beginLookToTargetPercent", s.beginLookToTargetPercent);
    fields.Bind("beginFov", s.beginFov);
    fields.Bind("minDistanceToTarget", s.minDistanceToTarget);
    fields.Bind("maxDistanceToTarget", s.maxDistanceToTarget);
    fields.Bind("distanceChangeFactorByTargetSpeed", s.distanceChangeFactorByTargetSpeed);
    fields.Bind("distanceChangeSpeed", s.distanceChangeSpeed);
    fields.Bind("minFOV", s.minFOV);
    fields.Bind("maxFOV", s.maxFOV);
    fields.Bind("fovChangeFactorByTargetSpeed", s.fovChangeFactorByTargetSpeed);
    fields.Bind("fovChangeSpeed", s.fovChangeSpeed);
    fields.Bind("lookToTargetPercent", s.lookToTargetPercent);
    fields.Bind("heightToRoadSurface", s.heightToRoadSurface);
    fields.Bind("followHeightWhenCarJumping", s.followHeightWhenCarJumping);
    fields.Bind("collideShakeDuration", s.collideShakeDuration);
    fields.Bind("collideShakeStrength", s.collideShakeStrength);
    fields.Bind("collideShakeVibrato", s.collideShakeVibrato);
    fields.Bind("collideShakeRandomness", s.collideShakeRandomness);
    fields.Bind("specialCarCollideFocusDuration", s.specialCarCollideFocusDuration);
    fields.Bind("specialCarCollideCameraFocusDistance", s.specialCarCollideCameraFocusDistance);
    fields.Bind("specialCarCollideCameraFocusHeightOffset", s.specialCarCollideCameraFocusHeightOffset);
    fields.Bind("specialCarCollideCameraFocusResetToNormalTime",
                s.specialCarCollideCameraFocusResetToNormalTime);
    // The enum goes through an int seeded with its current value, so the ease stays as it was if
    // Bind writes nothing.
    int ease = static_cast<int>(s.beginPositionMovementEase);
    fields.Bind("beginPositionMovementEase", ease);
    s.beginPositionMovementEase = static_cast<engine::EasingFunction::Ease>(ease);
    ease = static_cast<int>(s.beginFovEase);
    fields.Bind("beginFovEase", ease);
    s.beginFovEase = static_cast<engine::EasingFunction::Ease>(ease);
    fields.Bind("cameraRoot", cameraRoot);
    fields.Bind("cameraShakeRoot", cameraShakeRoot);
    fields.Bind("camera", cameraNode);
}

// BindFields must have run, as the three nodes come from there. Throwing here lets the other
// methods use the nodes, the camera and the pass without null checks.
void RaceCameraEntity::OnInit() {
    EntityLogic::OnInit();
    if (!cameraRoot || !cameraShakeRoot || !cameraNode)
        throw std::runtime_error("RaceCamera needs the fields cameraRoot, cameraShakeRoot and camera");
    camera = cameraNode->Get<engine::Camera>();
    postProcess = cameraNode->Get<engine::PostProcessPass>();
    if (!camera || !postProcess)
        throw std::runtime_error("RaceCamera's camera node needs a Camera and a PostProcessPass");
    // Taken before OnShow puts a copy into the pass, so this is the asset's own material; it may
    // be null.
    sharedMaterial = postProcess->material;
}

void RaceCameraEntity::OnShow() {
    EntityLogic::OnShow();
    // A fresh copy per showing: the blur animates the copy, so the asset's width survives any
    // number of races on a pooled camera.
    if (sharedMaterial)
        postProcess->material = std::make_shared<engine::PostProcessMaterial>(*sharedMaterial);
    postProcess->enabled = false;
    // An override has to be set after OnShow, since one from before is dropped here.
    overrideMatchCameraSetting.reset();
    cameraRoot->SetLocalPosition(glm::vec3(0.0f));
    // A shake cut off by hiding could leave an offset behind, so a reused camera is centred again.
    cameraShakeRoot->SetLocalPosition(glm::vec3(0.0f));
}

void RaceCameraEntity::OnHide(bool isShutdown) {
    postProcess->enabled = false;
    // The pass lets go of its copy here; a blur tween that still runs may hold it a little longer.
    postProcess->material = sharedMaterial;
    EntityLogic::OnHide(isShutdown);
}

void RaceCameraEntity::ChaseAgain(CarEntity* car) {
    // The opening sweep is not in this list, so it does not hold the chase back and has to remove
    // itself before it calls; otherwise both would drive the camera.
    for (int id : {EntityComponentID::CameraMovementInRace, EntityComponentID::CameraMovementInCarCollide,
                   EntityComponentID::CameraBackToNormalMovement})
        if (ContainComponent(id)) return;
    AddComponent<CameraMovementInRace>(car);
}

}  // namespace game
