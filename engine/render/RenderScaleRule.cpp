#include "engine/render/RenderScaleRule.h"

#include <algorithm>

namespace engine {

const std::vector<RenderScaleRule::Step>& RenderScaleRule::Steps() {
    static const std::vector<Step> steps = {{1.0f, false}, {0.85f, false}, {0.75f, false},
                                            {0.75f, true}, {0.6f, true},   {0.5f, true}};
    return steps;
}

bool RenderScaleRule::Sample(float cost) {
    // A frame many beats long is a load or a first shader build, not too many pixels.
    if (cost > kHitchBeats * budget) return false;
    costs.push_back(cost);
    if (static_cast<int>(costs.size()) < kWindow) return false;
    std::vector<float> sorted = costs;
    costs.clear();
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(sorted.begin(), sorted.end(), [&](float c) { return c > budget; });
    const int last = static_cast<int>(Steps().size()) - 1;
    if (static_cast<float>(over) > kOverShare * kWindow && step < last) {
        ++step;
        calmWindows = 0;
        return true;
    }
    if (step == 0) return false;
    // The step above shades (its scale / this scale)^2 as many pixels: it must still fit, with room.
    const float p90 = sorted[static_cast<size_t>(kWindow * 9 / 10)];
    const float ratio = Steps()[static_cast<size_t>(step - 1)].scale / Current().scale;
    const bool interfaceJoins =
        Current().interfaceToo && !Steps()[static_cast<size_t>(step - 1)].interfaceToo;
    const float predicted = p90 * (interfaceJoins ? 1.5f : ratio * ratio);
    calmWindows = predicted < 0.85f * budget ? calmWindows + 1 : 0;
    if (calmWindows < kCalmWindows) return false;
    --step;
    calmWindows = 0;
    return true;
}

}  // namespace engine
