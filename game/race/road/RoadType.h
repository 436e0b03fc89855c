/*
 * Lists three kinds of road with fixed values 0 to 2.
 */
#pragma once

namespace game {

enum class RoadType { Straight = 0, HorizontalCurve = 1, VerticalCurve = 2 };

}  // namespace game
