/*
 * A plain record of counts, index ranges and angle limits; parsing keeps these defaults for keys
 * an asset leaves out.
 */
#pragma once

namespace game {

// Length, curve budget and booster places of a race road.
struct RoadSetting {
    int roadUnitCount = 100;
    // The asset key has this same spelling, and any other is rejected as unknown.
    int striaghtRoadUnitAtStartLine = 10;
    int horizontalCurveRoadUnitMinCount = 1;
    int horizontalCurveRoadUnitMaxCount = 2;
    int verticalCurveRoadUnitMinCount = 1;
    int verticalCurveRoadUnitMaxCount = 1;
    int planeBoosterSpawnMinCount = 1;
    int planeBoosterSpawnMaxCount = 1;
    int planeBoosterSpawnStartRoadUnitIndex = 10;
    int planeBoosterSpawnEndRoadUnitIndex = 20;
    int rampBoosterSpawnStartRoadUnitIndex = 10;
    int rampBoosterSpawnEndRoadUnitIndex = 20;
    float allowedMaxHorizontalCurveRoadAngle = 60;
    float allowedMaxVerticalCurveRoadAngle = 30;
};

}  // namespace game
