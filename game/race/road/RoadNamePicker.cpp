/*
 * Chooses random road piece names from one style of a name set and returns them prefixed with the
 * style's name. Each public method first resolves the style index, then hands the list for its
 * kind of piece to a shared picker. Straights and finish lines are drawn by index, while curves
 * are searched for an angle within limits, which is also reported back. An empty set, an empty
 * list or a range that no curve meets ends in a GameLogicException.
 */
#include "game/race/road/RoadNamePicker.h"

#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

const RoadEntityNameSet::RoadStyleSet& Style(const RoadEntityNameSet& set, int styleIndex) {
    const int count = static_cast<int>(set.allRoadStyleSetList.size());
    if (count == 0) throw GameLogicException("RoadEntityNameSet has no road style");
    // The second modulo brings negative indices into range, since % keeps the sign in C++: with 3
    // styles, -1 gives (-1 + 3) % 3 = 2, and 4 gives 1.
    const int i = ((styleIndex % count) + count) % count;
    return set.allRoadStyleSetList[static_cast<size_t>(i)];
}

std::string Pick(const RoadEntityNameSet::RoadStyleSet& style, const std::vector<std::string>& names) {
    if (names.empty()) throw GameLogicException("road style " + style.styleName + " lacks a piece kind");
    const int i = RaceRandom::Get().Range(0, static_cast<int>(names.size()));
    return style.styleName + "/" + names[static_cast<size_t>(i)];
}

// Stream output keeps the message short: 30 prints as "30", where std::to_string would give
// "30.000000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string PickCurve(const RoadEntityNameSet::RoadStyleSet& style,
                      const std::vector<RoadEntityNameSet::CurveRoadInfo>& list, float minAngle,
                      float maxAngle, float& angle, const char* message) {
    // Shuffling a copy leaves the shared set's order alone, and taking the first match then gives
    // a random one among those that fit. Both limits are inclusive, and angle is written only on
    // success.
    std::vector<RoadEntityNameSet::CurveRoadInfo> shuffled = list;
    CommonUtility::ShuffleArray(shuffled, 0, RaceRandom::Get());
    for (const auto& info : shuffled)
        if (minAngle <= info.roadCurveAngle && info.roadCurveAngle <= maxAngle) {
            angle = info.roadCurveAngle;
            return style.styleName + "/" + info.roadEntityName;
        }
    throw GameLogicException(std::string(message) + " min angle: " + Number(minAngle) +
                             ", max angle: " + Number(maxAngle));
}

}  // namespace

std::string RoadNamePicker::RandomStraightRoadName(const RoadEntityNameSet& set, int styleIndex) {
    const auto& style = Style(set, styleIndex);
    return Pick(style, style.straightRoadNameList);
}

std::string RoadNamePicker::RandomFinishLineRoadName(const RoadEntityNameSet& set, int styleIndex) {
    const auto& style = Style(set, styleIndex);
    return Pick(style, style.finishLineRoadNameList);
}

std::string RoadNamePicker::RandomHorizontalCurveRoadName(const RoadEntityNameSet& set, int styleIndex,
                                                          float minAngle, float maxAngle, float& angle) {
    const auto& style = Style(set, styleIndex);
    return PickCurve(style, style.horizontalCurveRoadInfoList, minAngle, maxAngle, angle,
                     "找不到符合条件的水平弯道：");
}

std::string RoadNamePicker::RandomVerticalCurveRoadName(const RoadEntityNameSet& set, int styleIndex,
                                                        float minAngle, float maxAngle, float& angle) {
    const auto& style = Style(set, styleIndex);
    return PickCurve(style, style.verticalCurveRoadInfoList, minAngle, maxAngle, angle,
                     "找不到符合条件的竖直弯道：");
}

std::string RoadNamePicker::GetStyleIconSprite(const RoadEntityNameSet& set, int styleIndex) {
    return Style(set, styleIndex).styleIconSprite;
}

}  // namespace game
