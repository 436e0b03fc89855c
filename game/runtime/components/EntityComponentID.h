/*
 * Integer keys under which an entity files its components. EntityLogic's maps are keyed by them,
 * so two component classes returning the same value could not both stay attached to one entity.
 * They do not set the update order, which comes from Priority().
 */
#pragma once

namespace game {

// Kinds of entity components, consecutive from 1 in declaration order.
struct EntityComponentID {
    // Starting at 1 keeps 0 free: the late pass of EntityLogic uses 0 to mean that no duplicate
    // was found.
    static constexpr int RoadDetector = 1;
    static constexpr int BindLifeTimeToRoad = 2;  // reserved: no component of this kind exists
    static constexpr int RampBoosterMovement = 3;
    static constexpr int CarModelLoader = 4;
    static constexpr int CarMovementProperty = 5;
    static constexpr int CarLogicMove = 6;
    static constexpr int CarViewMove = 7;
    static constexpr int CarViewDriftMovement = 8;
    static constexpr int CarInput = 9;
    static constexpr int CarBoosterDetector = 10;
    static constexpr int CarBoosting = 11;
    static constexpr int CarRampBoosterJump = 12;
    static constexpr int CarMoveLengthMeter = 13;
    static constexpr int CarCollideDetector = 14;
    static constexpr int CarBreaker = 15;
    static constexpr int CarAiControl = 16;
    static constexpr int CarAiStartBoosting = 17;
    static constexpr int CarFinishLineDetector = 18;
    static constexpr int CarBrakeAtFinish = 19;
    static constexpr int CarRaceCompleteFlag = 20;
    static constexpr int CarNameBillboardLoader = 21;
    static constexpr int CarFirstPlaceBillboardLoader = 22;
    static constexpr int CarNameAndRegion = 23;
    static constexpr int CarFxHandler = 24;
    static constexpr int CarWheelControl = 25;
    static constexpr int CarAudioPlayer = 26;
    static constexpr int CarDriftingFlag = 27;
    static constexpr int CarCaterpillarBandMovementView = 28;
    static constexpr int CameraMovementInRaceBegin = 29;
    static constexpr int CameraMovementInRace = 30;
    static constexpr int CameraCollideShake = 31;
    static constexpr int CameraMovementInCarCollide = 32;
    static constexpr int CameraBackToNormalMovement = 33;
    static constexpr int CameraPostProcessHandler = 34;
    // Equals the highest id and includes the reserved 2. An array indexed directly by id needs
    // Count + 1 = 35 entries, and a kind appended at the end takes 35 and raises Count to 35.
    static constexpr int Count = 34;
};

}  // namespace game
