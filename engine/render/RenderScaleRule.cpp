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
    const float p90 = sorted[static_cast<size_t>(kWindow * 9 / 10)];
    if (lowest >= 0 && (++windowsSinceLowest >= kRetryWindows || p90 > kNewLoad * p90AtLowest)) lowest = -1;
    // Fewer pixels need not mean cheaper frames: on a software rasteriser stretching the smaller
    // picture over the frame can cost more than the pixels it saved. Such a step is taken back.
    if (judging) {
        judging = false;
        if (p90 > kGainShare * p90BeforeStep) {
            --step;
            lowest = step;
            windowsSinceLowest = 0;
            p90AtLowest = p90;
            calmWindows = 0;
            return true;
        }
    }
    const int last = lowest >= 0 ? lowest : static_cast<int>(Steps().size()) - 1;
    if (static_cast<float>(over) > kOverShare * kWindow && step < last) {
        ++step;
        calmWindows = 0;
        judging = true;
        p90BeforeStep = p90;
        return true;
    }
    if (step == 0) return false;
    // The step above shades (its scale / this scale)^2 as many pixels: it must still fit, with room.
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
