#pragma once

#include <string>
#include <vector>

namespace game {

// The road piece assets of every road style.
struct RoadEntityNameSet {
    struct CurveRoadInfo {
        std::string roadEntityName;
        float roadCurveAngle = 0;  // degrees, signed: which way and how far the piece turns

        // The asset's keys, each bound once to its field: the setting parser reads through this.
        template <class Binder>
        void BindFields(Binder& b) {
            b.Bind("roadEntityName", roadEntityName);
            b.Bind("roadCurveAngle", roadCurveAngle);
        }
    };
    struct RoadStyleSet {
        std::string styleName;        // also the folder of the style's piece assets
        std::string styleIconSprite;  // sprite name of the style's icon
        std::vector<std::string> straightRoadNameList;
        std::vector<CurveRoadInfo> horizontalCurveRoadInfoList;
        std::vector<CurveRoadInfo> verticalCurveRoadInfoList;
        std::vector<std::string> finishLineRoadNameList;
        std::vector<CurveRoadInfo> shuffleCurveRoadInfoList;  // working list of the curve choice

        // The asset's keys, each bound once to its field: the setting parser reads through this.
        template <class Binder>
        void BindFields(Binder& b) {
            b.Bind("styleName", styleName);
            b.Bind("styleIconSprite", styleIconSprite);
            b.Bind("straightRoadNameList", straightRoadNameList);
            b.Bind("horizontalCurveRoadInfoList", horizontalCurveRoadInfoList);
            b.Bind("verticalCurveRoadInfoList", verticalCurveRoadInfoList);
            b.Bind("finishLineRoadNameList", finishLineRoadNameList);
            // shuffleCurveRoadInfoList is filled at run time, never authored.
        }
    };

    std::vector<RoadStyleSet> allRoadStyleSetList;

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("allRoadStyleSetList", allRoadStyleSetList);
    }
};

}  // namespace game
