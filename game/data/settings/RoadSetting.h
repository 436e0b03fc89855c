/*
 * Holds the numbers a race road is laid out from: its length in road units, the least and greatest
 * count of curve pieces and boosters, the ranges of units for boosters, and the limits on curve
 * angles. It only stores and binds them; the choice within each range is made by the code that
 * reads the record.
 */
#pragma once

namespace game {

// Length, curve budget and booster places of a race road.
struct RoadSetting {
    int roadUnitCount = 100;
    int striaghtRoadUnitAtStartLine = 10;
    int horizontalCurveRoadUnitMinCount = 1;
    int horizontalCurveRoadUnitMaxCount = 2;
    int verticalCurveRoadUnitMinCount = 1;
    int verticalCurveRoadUnitMaxCount = 1;
    int planeBoosterSpawnMinCount = 1;
    // With equal minimum and maximum, as in the defaults here, the range leaves a single count.
    int planeBoosterSpawnMaxCount = 1;
    int planeBoosterSpawnStartRoadUnitIndex = 10;
    int planeBoosterSpawnEndRoadUnitIndex = 20;
    int rampBoosterSpawnStartRoadUnitIndex = 10;
    int rampBoosterSpawnEndRoadUnitIndex = 20;
    float allowedMaxHorizontalCurveRoadAngle = 60;
    float allowedMaxVerticalCurveRoadAngle = 30;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("roadUnitCount", roadUnitCount);
        // Assets must spell this key exactly as it stands here, striaght included; changing the
        // string alone would make them fail with an unknown key.
        b.Bind("striaghtRoadUnitAtStartLine", striaghtRoadUnitAtStartLine);
        b.Bind("horizontalCurveRoadUnitMinCount", horizontalCurveRoadUnitMinCount);
        b.Bind("horizontalCurveRoadUnitMaxCount", horizontalCurveRoadUnitMaxCount);
        b.Bind("verticalCurveRoadUnitMinCount", verticalCurveRoadUnitMinCount);
        b.Bind("verticalCurveRoadUnitMaxCount", verticalCurveRoadUnitMaxCount);
        b.Bind("planeBoosterSpawnMinCount", planeBoosterSpawnMinCount);
        b.Bind("planeBoosterSpawnMaxCount", planeBoosterSpawnMaxCount);
        b.Bind("planeBoosterSpawnStartRoadUnitIndex", planeBoosterSpawnStartRoadUnitIndex);
        b.Bind("planeBoosterSpawnEndRoadUnitIndex", planeBoosterSpawnEndRoadUnitIndex);
        b.Bind("rampBoosterSpawnStartRoadUnitIndex", rampBoosterSpawnStartRoadUnitIndex);
        b.Bind("rampBoosterSpawnEndRoadUnitIndex", rampBoosterSpawnEndRoadUnitIndex);
        b.Bind("allowedMaxHorizontalCurveRoadAngle", allowedMaxHorizontalCurveRoadAngle);
        b.Bind("allowedMaxVerticalCurveRoadAngle", allowedMaxVerticalCurveRoadAngle);
    }
};

}  // namespace game
