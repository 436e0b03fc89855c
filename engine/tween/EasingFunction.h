#pragma once

namespace engine {

// The Penner easing set. Each function eases from start to end as t goes from 0 to 1; t is not
// clamped, so overshooting eases (back, elastic) may leave the range on purpose.
class EasingFunction {
public:
    enum class Ease : int {
        EaseInQuad = 0,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        Linear,
        Spring,
        EaseInBounce,
        EaseOutBounce,
        EaseInOutBounce,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
        EaseInElastic,
        EaseOutElastic,
        EaseInOutElastic,
    };
    static constexpr int kEaseCount = 32;

    using Function = float (*)(float start, float end, float t);

    // The function of an ease; an unknown value eases linearly.
    static Function GetEasingFunction(Ease ease);
    // The eased fraction of the way at t (start 0, end 1).
    static float Evaluate(Ease ease, float t) { return GetEasingFunction(ease)(0.0f, 1.0f, t); }
};

}  // namespace engine
