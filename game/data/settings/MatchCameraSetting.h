/*
 * A plain record in groups: an opening move with its own duration, eases and field of view, then
 * the limits for following the car, the collision shake and the focus on a special car. Each field
 * has a default, which parsing keeps for a key the asset leaves out.
 */
#pragma once

#include "engine/tween/EasingFunction.h"

namespace game {

// Numbers of the race camera's movements; the camera asset carries one and a car model may
// bring its own.
struct MatchCameraSetting {
    float beginCameraMovementDuration = 2.5f;
    float beginDistanceToTarget = 2;
    float beginHeightToRoadSurface = 8;
    float beginLookToTargetPercent = 1;
    // An asset may write an ease by name or by its number in the enumeration.
    engine::EasingFunction::Ease beginPositionMovementEase = engine::EasingFunction::Ease::EaseInQuad;
    float beginFov = 90;
    engine::EasingFunction::Ease beginFovEase = engine::EasingFunction::Ease::EaseInQuad;
    float minDistanceToTarget = 10;
    float maxDistanceToTarget = 15;
    float distanceChangeFactorByTargetSpeed = 1;
    float distanceChangeSpeed = 3;
    float minFOV = 60;
    float maxFOV = 90;
    float fovChangeFactorByTargetSpeed = 1;
    float fovChangeSpeed = 10;
    float lookToTargetPercent = 0.8f;
    float heightToRoadSurface = 4;
    bool followHeightWhenCarJumping = false;
    float collideShakeDuration = 0.5f;
    float collideShakeStrength = 1;
    int collideShakeVibrato = 10;
    float collideShakeRandomness = 90;
    float specialCarCollideFocusDuration = 0.5f;
    float specialCarCollideCameraFocusDistance = 5;
    float specialCarCollideCameraFocusHeightOffset = 3;
    float specialCarCollideCameraFocusResetToNormalTime = 1;
};

}  // namespace game
