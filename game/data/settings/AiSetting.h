#pragma once

namespace game {

// How the computer cars of a race are chosen, placed and driven; one record for the first race,
// one for every other race.
class AiSetting {
public:
    int aiCount = 0;
    float lowAiLevelSpawnProbability = 0.8f;
    float canSideMoveProbability = 0;
    float sideMaxSpeedRatioMin = 0.1f;
    float sideMaxSpeedRatioMax = 0.2f;
    float waitingAtEdgeMinTime = 1;
    float waitingAtEdgeMaxTime = 2;
    float forwardSpeedWhenStartBoosting = 60;
    float eachAiDistanceInMatch = 20;
    float eachAiDistanceAtStartPoint = 3;
    float aiLeadingDistanceAtStart = 20;
    int aiCarLevelMostLowerThanPlayer = 3;
    int aiCarLevelMostUpperThanPlayer = 3;
    float aiDynamicForwardSpeedMaxValue = 76;
    float aiDynamicForwardSpeedMinValue = 65;
    float aiDynamicForwardSpeedIncreaseWhenRaceComplete = 5;
    // The difficulty's speed is what the computer cars drive against a player's car at its asset's
    // forward speed; each car drives that share of the player's car's speed, scaled here for this
    // kind of race and changed by this fraction per level its car is above the player's best car.
    float aiForwardSpeedScale = 1;
    float aiForwardSpeedChangePerLevel = 0;
    // Added to that share against the quickest player's car, growing with the square of the
    // player's car's speed rating: a quick car gains more from each pad, jump and broken car than
    // its top speed alone says (measured with the race report), so its field keeps up that much.
    float aiForwardSpeedChangeAtFastestCar = 0;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("aiCount", aiCount);
        b.Bind("lowAiLevelSpawnProbability", lowAiLevelSpawnProbability);
        b.Bind("canSideMoveProbability", canSideMoveProbability);
        b.Bind("sideMaxSpeedRatioMin", sideMaxSpeedRatioMin);
        b.Bind("sideMaxSpeedRatioMax", sideMaxSpeedRatioMax);
        b.Bind("waitingAtEdgeMinTime", waitingAtEdgeMinTime);
        b.Bind("waitingAtEdgeMaxTime", waitingAtEdgeMaxTime);
        b.Bind("forwardSpeedWhenStartBoosting", forwardSpeedWhenStartBoosting);
        b.Bind("eachAiDistanceInMatch", eachAiDistanceInMatch);
        b.Bind("eachAiDistanceAtStartPoint", eachAiDistanceAtStartPoint);
        b.Bind("aiLeadingDistanceAtStart", aiLeadingDistanceAtStart);
        b.Bind("aiCarLevelMostLowerThanPlayer", aiCarLevelMostLowerThanPlayer);
        b.Bind("aiCarLevelMostUpperThanPlayer", aiCarLevelMostUpperThanPlayer);
        b.Bind("aiDynamicForwardSpeedMaxValue", aiDynamicForwardSpeedMaxValue);
        b.Bind("aiDynamicForwardSpeedMinValue", aiDynamicForwardSpeedMinValue);
        b.Bind("aiDynamicForwardSpeedIncreaseWhenRaceComplete",
               aiDynamicForwardSpeedIncreaseWhenRaceComplete);
        b.Bind("aiForwardSpeedScale", aiForwardSpeedScale);
        b.Bind("aiForwardSpeedChangePerLevel", aiForwardSpeedChangePerLevel);
        b.Bind("aiForwardSpeedChangeAtFastestCar", aiForwardSpeedChangeAtFastestCar);
    }
};

}  // namespace game
