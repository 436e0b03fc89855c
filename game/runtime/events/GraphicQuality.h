/*
 * Names three quality levels, numbered upward from 1, not 0.
 */
#pragma once

namespace game {

enum class GraphicQuality : int { Low = 1, Medium = 2, High = 3 };

}  // namespace game
