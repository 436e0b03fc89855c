#pragma once

#include <string>
#include <vector>

namespace game {

// The road piece assets of every road style.
struct RoadEntityNameSet {
    struct CurveRoadInfo {
        std::string roadEntityName;
        float roadCurveAngle = 0;  // degrees, signed: which way and how far the piece turns
    };
    struct RoadStyleSet {
        std::string styleName;        // also the folder of the style's piece assets
        std::string styleIconSprite;  // sprite name of the style's icon
        std::vector<std::string> straightRoadNameList;
        std::vector<CurveRoadInfo> horizontalCurveRoadInfoList;
        std::vector<CurveRoadInfo> verticalCurveRoadInfoList;
        std::vector<std::string> finishLineRoadNameList;
        std::vector<CurveRoadInfo> shuffleCurveRoadInfoList;  // working list of the curve choice
    };

    std::vector<RoadStyleSet> allRoadStyleSetList;
};

}  // namespace game
