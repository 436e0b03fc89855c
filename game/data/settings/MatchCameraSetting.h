/*
 * Describes the race camera's movements as plain numbers with defaults, and has no logic beyond
 * naming its fields to the setting parser. An asset needs to write just the keys that differ from
 * the values already in the record it is parsed into.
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
    // The asset may give an ease by name or by its number in the enumeration, where EaseInQuad is
    // 0.
    engine::EasingFunction::Ease beginPositionMovementEase = engine::EasingFunction::Ease::EaseInQuad;
    float beginFov = 90;
    // Kept apart from the ease of the position, so the field of view can follow a different curve.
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

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("beginCameraMovementDuration", beginCameraMovementDuration);
        b.Bind("beginDistanceToTarget", beginDistanceToTarget);
        b.Bind("beginHeightToRoadSurface", beginHeightToRoadSurface);
        b.Bind("beginLookToTargetPercent", beginLookToTargetPercent);
        // The enum type of the field selects the parser's ease reader, which refuses an unknown
        // name and a number outside the enumeration.
        b.Bind("beginPositionMovementEase", beginPositionMovementEase);
        b.Bind("beginFov", beginFov);
        b.Bind("beginFovEase", beginFovEase);
        b.Bind("minDistanceToTarget", minDistanceToTarget);
        b.Bind("maxDistanceToTarget", maxDistanceToTarget);
        b.Bind("distanceChangeFactorByTargetSpeed", distanceChangeFactorByTargetSpeed);
        b.Bind("distanceChangeSpeed", distanceChangeSpeed);
        // Keys are compared letter by letter: this one and maxFOV end in capitals while beginFov
        // does not, so an asset that writes minFov is refused.
        b.Bind("minFOV", minFOV);
        b.Bind("maxFOV", maxFOV);
        b.Bind("fovChangeFactorByTargetSpeed", fovChangeFactorByTargetSpeed);
        b.Bind("fovChangeSpeed", fovChangeSpeed);
        b.Bind("lookToTargetPercent", lookToTargetPercent);
        b.Bind("heightToRoadSurface", heightToRoadSurface);
        b.Bind("followHeightWhenCarJumping", followHeightWhenCarJumping);
        b.Bind("collideShakeDuration", collideShakeDuration);
        b.Bind("collideShakeStrength", collideShakeStrength);
        b.Bind("collideShakeVibrato", collideShakeVibrato);
        b.Bind("collideShakeRandomness", collideShakeRandomness);
        b.Bind("specialCarCollideFocusDuration", specialCarCollideFocusDuration);
        b.Bind("specialCarCollideCameraFocusDistance", specialCarCollideCameraFocusDistance);
        b.Bind("specialCarCollideCameraFocusHeightOffset", specialCarCollideCameraFocusHeightOffset);
        // Key and field names agree throughout this list; when one is changed, the assets that
        // carry the key have to change with it.
        b.Bind("specialCarCollideCameraFocusResetToNormalTime",
               specialCarCollideCameraFocusResetToNormalTime);
    }
};

}  // namespace game
