#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Chooses the render scale from what frames cost, below the graphic quality's own steps: a device
// whose frames keep missing their beat draws fewer pixels, a step at a time (the scenes first, then
// the interface with them), and steps back up once frames are cheap enough that the step above
// would still fit. Only real time goes in, so headless runs never meet it.
class RenderScaleRule {
public:
    struct Step {
        float scale;
        bool interfaceToo;
    };
    // From every pixel down to half the width and height.
    static const std::vector<Step>& Steps();

    // budgetSeconds: what a frame may cost to show on its beat (1/60 s less the swap).
    explicit RenderScaleRule(float budgetSeconds = 0.0150f) : budget(budgetSeconds) {}

    // One frame's cost in seconds (the engine's frame and the drawing finished). True when the
    // step changed.
    bool Sample(float costSeconds);
    const Step& Current() const { return Steps()[static_cast<size_t>(step)]; }
    int StepIndex() const { return step; }

    static constexpr int kWindow = 60;         // frames judged together, one second at 60
    static constexpr float kOverShare = 0.1f;  // more frames than this over budget: step down
    static constexpr int kCalmWindows = 3;     // windows in a row cheap enough to step up
    static constexpr float kHitchBeats = 4;    // a frame this many budgets long is left out

private:
    float budget;
    int step = 0;
    std::vector<float> costs;
    int calmWindows = 0;
};

}  // namespace engine
