/*
 * Blends the width and height ratios on a log scale into one canvas scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(const glm::vec2& screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    const float widthLog = std::log2(screenSize.x / referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / referenceResolution.y);
    // Ratios 2 and 0.5 give logs 1 and -1, so match 0.5 yields 1.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

}  // namespace engine
