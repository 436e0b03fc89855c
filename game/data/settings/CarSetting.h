/*
 * Holds one car's tuning numbers as public fields, with defaults that stand until an asset names a
 * key, and answers for the two numbers that can be replaced at run time. ForwardSpeed and
 * SideMaxSpeedToForwardSpeedRatio return the override when one is set and the authored number
 * otherwise. CalculateSideMaxSpeed goes through the second of them, so a new side ratio takes
 * effect at its next call. BindFields names each field for the setting parser, which rejects an
 * asset key that is not listed there.
 */
#pragma once

#include <algorithm>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/tween/AnimationCurve.h"

namespace game {

// Driving, boosting and breaking numbers of one car; every car asset carries one and all
// computer cars share "Setting/AiCarSetting.asset".
class CarSetting {
public:
    // The test is for presence, not for value: an override of 0 is returned as 0 and does not fall
    // back to forwardSpeed.
    float ForwardSpeed() const { return overrideForwardSpeed ? *overrideForwardSpeed : forwardSpeed; }
    // Run-time overrides from the difficulty system and the computer steering; never stored.
    void OverrideForwardSpeed(float speed) { overrideForwardSpeed = speed; }
    // The same rule as ForwardSpeed; read the ratio through here, since the plain field does not
    // know about an override.
    float SideMaxSpeedToForwardSpeedRatio() const {
        return overrideSideMaxSpeedRatio ? *overrideSideMaxSpeedRatio : sideMaxSpeedToForwardSpeedRatio;
    }
    // The override stays until another call replaces it or the public optional is reset; the
    // authored ratio lies unchanged beneath it.
    void OverrideSideSpeedRatio(float ratio) { overrideSideMaxSpeedRatio = ratio; }
    // A car always keeps some side speed, even when standing.
    float CalculateSideMaxSpeed(float currentForwardSpeed) const {
        // With a ratio of 0.2 a forward speed of 30 gives 6, while a speed of 3 would give 0.6 and
        // is raised to 1. At that ratio the floor takes over below a speed of 5.
        return std::max(1.0f, SideMaxSpeedToForwardSpeedRatio() * currentForwardSpeed);
    }

    // The asset writes a curve as a list of keys whose times must not decrease; the parser refuses
    // the file otherwise.
    engine::AnimationCurve beginDriftAnimationCurve;
    float beginDriftAnimDuration = 1;
    float beginForwardAcceleration = 20;
    float beginMaxSideAngle = 60;
    // Code that reads this field directly goes past the override that ForwardSpeed applies.
    float forwardSpeed = 5;
    // Empty means that the authored speed counts.
    std::optional<float> overrideForwardSpeed;
    float forwardAcceleration = 10;
    float forwardDeceleration = 10;
    float forwardDecelerationWhenThroughFinishLine = 20;
    // A share of the forward speed, not a speed: with the defaults 0.2 times 5 gives 1, the same
    // as the floor in CalculateSideMaxSpeed.
    float sideMaxSpeedToForwardSpeedRatio = 0.2f;
    std::optional<float> overrideSideMaxSpeedRatio;
    float sideSpeedAcceleration = 3;
    float sideSpeedDeceleration = 1;
    float modelMaxSideAngle = 0;
    float modelSideAngleSpeed = 90;
    float resetTowardsDriftingDuration = 1.5f;
    engine::AnimationCurve resetTowardsDriftingAnimationCurve;
    float resetTowardsDriftingEnableWhenSideSpeedGreaterThan = 5;
    float boosterCheckRadius = 1;
    float planeBoosterIncreaseSpeed = 10;
    float planeBoosterIncreaseSpeedEffectTime = 3;
    float rampBoosterIncreaseSpeed = 30;
    float rampBoosterCarJumpHeight = 5;
    float rampBoosterCarJumpInAirTime = 3;
    float rampBoosterJumpMaxPitchAngle = 45;
    engine::AnimationCurve carLandShakeAnimationCurve;
    int breakApartCountMin = 2;
    int breakApartCountMax = 0;
    float breakForceMultiplier = 1.2f;
    glm::vec3 breakTorque{0, 0, 0};
    float speedIncreaseByBreak = 10;
    float speedIncreaseByBreakEffectTime = 1;
    float speedIncreaseBySpecialCollideEffectTime = 2;
    float stopAngleYWhenThroughFinishLine = 0;
    float brakePrintShowRotateYAngle = 10;
    float wheelRotateSpeed = 720;
    float wheelMaxAngle = 20;
    // The selected car's table ratings shape the player's car: its forward speed and acceleration
    // are the numbers above times a factor that runs from the lowest rating of the table to the
    // highest. 1 and 1 leave the car as its asset says.
    float forwardSpeedFactorOfSlowestCar = 1;
    float forwardSpeedFactorOfFastestCar = 1;
    float forwardAccelerationFactorOfSlowestCar = 1;
    float forwardAccelerationFactorOfFastestCar = 1;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        // The string is the key in the asset and has to match it exactly. A field can be renamed
        // freely, but a changed string makes assets that use the old key fail to load.
        b.Bind("beginDriftAnimationCurve", beginDriftAnimationCurve);
        b.Bind("beginDriftAnimDuration", beginDriftAnimDuration);
        b.Bind("beginForwardAcceleration", beginForwardAcceleration);
        b.Bind("beginMaxSideAngle", beginMaxSideAngle);
        b.Bind("forwardSpeed", forwardSpeed);
        // Being optional, this key may also be null, which clears the override; a number sets it,
        // and ForwardSpeed then passes over the forwardSpeed key of the same asset.
        b.Bind("overrideForwardSpeed", overrideForwardSpeed);
        b.Bind("forwardAcceleration", forwardAcceleration);
        b.Bind("forwardDeceleration", forwardDeceleration);
        b.Bind("forwardDecelerationWhenThroughFinishLine", forwardDecelerationWhenThroughFinishLine);
        b.Bind("sideMaxSpeedToForwardSpeedRatio", sideMaxSpeedToForwardSpeedRatio);
        // Null and a number work here as they do for overrideForwardSpeed, with the side ratio in
        // place of the speed.
        b.Bind("overrideSideMaxSpeedRatio", overrideSideMaxSpeedRatio);
        b.Bind("sideSpeedAcceleration", sideSpeedAcceleration);
        b.Bind("sideSpeedDeceleration", sideSpeedDeceleration);
        b.Bind("modelMaxSideAngle", modelMaxSideAngle);
        b.Bind("modelSideAngleSpeed", modelSideAngleSpeed);
        b.Bind("resetTowardsDriftingDuration", resetTowardsDriftingDuration);
        b.Bind("resetTowardsDriftingAnimationCurve", resetTowardsDriftingAnimationCurve);
        b.Bind("resetTowardsDriftingEnableWhenSideSpeedGreaterThan",
               resetTowardsDriftingEnableWhenSideSpeedGreaterThan);
        b.Bind("boosterCheckRadius", boosterCheckRadius);
        b.Bind("planeBoosterIncreaseSpeed", planeBoosterIncreaseSpeed);
        b.Bind("planeBoosterIncreaseSpeedEffectTime", planeBoosterIncreaseSpeedEffectTime);
        b.Bind("rampBoosterIncreaseSpeed", rampBoosterIncreaseSpeed);
        b.Bind("rampBoosterCarJumpHeight", rampBoosterCarJumpHeight);
        b.Bind("rampBoosterCarJumpInAirTime", rampBoosterCarJumpInAirTime);
        b.Bind("rampBoosterJumpMaxPitchAngle", rampBoosterJumpMaxPitchAngle);
        b.Bind("carLandShakeAnimationCurve", carLandShakeAnimationCurve);
        b.Bind("breakApartCountMin", breakApartCountMin);
        b.Bind("breakApartCountMax", breakApartCountMax);
        b.Bind("breakForceMultiplier", breakForceMultiplier);
        b.Bind("breakTorque", breakTorque);
        b.Bind("speedIncreaseByBreak", speedIncreaseByBreak);
        b.Bind("speedIncreaseByBreakEffectTime", speedIncreaseByBreakEffectTime);
        b.Bind("speedIncreaseBySpecialCollideEffectTime", speedIncreaseBySpecialCollideEffectTime);
        b.Bind("stopAngleYWhenThroughFinishLine", stopAngleYWhenThroughFinishLine);
        b.Bind("brakePrintShowRotateYAngle", brakePrintShowRotateYAngle);
        b.Bind("wheelRotateSpeed", wheelRotateSpeed);
        b.Bind("wheelMaxAngle", wheelMaxAngle);
        b.Bind("forwardSpeedFactorOfSlowestCar", forwardSpeedFactorOfSlowestCar);
        b.Bind("forwardSpeedFactorOfFastestCar", forwardSpeedFactorOfFastestCar);
        b.Bind("forwardAccelerationFactorOfSlowestCar", forwardAccelerationFactorOfSlowestCar);
        b.Bind("forwardAccelerationFactorOfFastestCar", forwardAccelerationFactorOfFastestCar);
    }
};

}  // namespace game
