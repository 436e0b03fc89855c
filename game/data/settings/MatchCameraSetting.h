#pragma once

namespace game {

// Numbers of the race camera's movements; the camera asset carries one and a car model may
// bring its own. Ease fields hold values of the easing enumeration (0 = ease in-quad).
struct MatchCameraSetting {
    float beginCameraMovementDuration = 2.5f;
    float beginDistanceToTarget = 2;
    float beginHeightToRoadSurface = 8;
    float beginLookToTargetPercent = 1;
    int beginPositionMovementEase = 0;
    float beginFov = 90;
    int beginFovEase = 0;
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

    static constexpr int kEaseCount = 32;
};

}  // namespace game
