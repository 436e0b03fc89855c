#pragma once

#include <string>

namespace game {

struct RoadEntityNameSet;

// Random piece names of a road style, answered as "<style>/<piece>". A style index wraps around
// the styles.
class RoadNamePicker {
public:
    static std::string RandomStraightRoadName(const RoadEntityNameSet& set, int styleIndex);
    static std::string RandomFinishLineRoadName(const RoadEntityNameSet& set, int styleIndex);
    // A curve piece whose angle lies in [minAngle, maxAngle]; throws GameLogicException when none does.
    static std::string RandomHorizontalCurveRoadName(const RoadEntityNameSet& set, int styleIndex,
                                                     float minAngle, float maxAngle,
                                                     float& randomCurveRoadAngle);
    static std::string RandomVerticalCurveRoadName(const RoadEntityNameSet& set, int styleIndex,
                                                   float minAngle, float maxAngle,
                                                   float& randomCurveRoadAngle);
    static std::string GetStyleIconSprite(const RoadEntityNameSet& set, int styleIndex);
};

}  // namespace game
