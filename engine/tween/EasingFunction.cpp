/*
 * Maps an ease to a plain function through a table indexed by the enum value. The functions take
 * start s, end e and fraction t, and move from s by a share of the change e - s; they keep no
 * state, so calls are independent of each other. The polynomial in-out versions double t and join
 * two half-height curves at the middle.
 */
#include "engine/tween/EasingFunction.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

float Linear(float s, float e, float t) { return s + (e - s) * t; }

float InQuad(float s, float e, float t) { return (e - s) * t * t + s; }
float OutQuad(float s, float e, float t) { return -(e - s) * t * (t - 2) + s; }
float InOutQuad(float s, float e, float t) {
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * t * t + s;
    // The second half is the out curve on t - 1, already lifted by half the change. From 0 to 1 at
    // t = 0.75, t becomes 1.5, then 0.5, and the result is -0.5 * (-0.75 - 1) = 0.875.
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + s;
}

float InCubic(float s, float e, float t) { return (e - s) * t * t * t + s; }
float OutCubic(float s, float e, float t) {
    t -= 1;
    return (e - s) * (t * t * t + 1) + s;
}
float InOutCubic(float s, float e, float t) {
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t + s;
    // Shifting by 2 makes t run from -1 to 0, so the cube climbs from -1 to 0 and the added 2
    // starts this half at the midpoint. At an original t of 0.75 the result is (-0.125 + 2) / 2 =
    // 0.9375 of the change.
    t -= 2;
    return c / 2 * (t * t * t + 2) + s;
}

float InQuart(float s, float e, float t) { return (e - s) * t * t * t * t + s; }
float OutQuart(float s, float e, float t) {
    t -= 1;
    // An even power loses the sign of t - 1, so the change is negated here, unlike in the cubic
    // and quintic versions.
    return -(e - s) * (t * t * t * t - 1) + s;
}
float InOutQuart(float s, float e, float t) {
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t * t + s;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + s;
}

float InQuint(float s, float e, float t) { return (e - s) * t * t * t * t * t + s; }
float OutQuint(float s, float e, float t) {
    t -= 1;
    return (e - s) * (t * t * t * t * t + 1) + s;
}
float InOutQuint(float s, float e, float t) {
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t * t * t + s;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + s;
}

float InSine(float s, float e, float t) { return -(e - s) * std::cos(t * kPi / 2) + (e - s) + s; }
float OutSine(float s, float e, float t) { return (e - s) * std::sin(t * kPi / 2) + s; }
float InOutSine(float s, float e, float t) { return -(e - s) / 2 * (std::cos(kPi * t) - 1) + s; }

// The exponential curves never reach their ends by themselves: pin them there.
float InExpo(float s, float e, float t) {
    // Without this the curve would start 2^-10, about a thousandth of the change, away from s. The
    // other end needs no pin, since 2^0 is exactly 1.
    if (t == 0) return s;
    return (e - s) * std::pow(2.0f, 10 * (t - 1)) + s;
}
float OutExpo(float s, float e, float t) {
    if (t == 1) return e;
    return (e - s) * (1 - std::pow(2.0f, -10 * t)) + s;
}
float InOutExpo(float s, float e, float t) {
    if (t == 0) return s;
    if (t == 1) return e;
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + s;
    t -= 1;
    return c / 2 * (2 - std::pow(2.0f, -10 * t)) + s;
}

// A t outside 0 to 1 makes 1 - t * t negative; clamping it to 0 keeps NaN out of the animated
// value.
float SafeSqrt(float x) { return std::sqrt(x > 0 ? x : 0); }
float InCirc(float s, float e, float t) { return -(e - s) * (SafeSqrt(1 - t * t) - 1) + s; }
float OutCirc(float s, float e, float t) {
    t -= 1;
    return (e - s) * SafeSqrt(1 - t * t) + s;
}
float InOutCirc(float s, float e, float t) {
    const float c = e - s;
    t *= 2;
    if (t < 1) return -c / 2 * (SafeSqrt(1 - t * t) - 1) + s;
    t -= 2;
    return c / 2 * (SafeSqrt(1 - t * t) + 1) + s;
}

// A damped wobble that settles on the end value.
float Spring(float s, float e, float t) {
    // At t = 1 the wobble's power term is 0 and the last factor is 1, so u is exactly 1 and the
    // curve lands on e.
    const float u =
        (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return s + (e - s) * u;
}

float OutBounceUnit(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float OutBounce(float s, float e, float t) { return (e - s) * OutBounceUnit(t) + s; }
// The out bounce mirrored in both time and value, which puts the small bounces at the start.
float InBounce(float s, float e, float t) { return (e - s) * (1 - OutBounceUnit(1 - t)) + s; }
float InOutBounce(float s, float e, float t) {
    const float c = e - s;
    if (t < 0.5f) return c * (1 - OutBounceUnit(1 - 2 * t)) / 2 + s;
    return c * OutBounceUnit(2 * t - 1) / 2 + c / 2 + s;
}

float InBack(float s, float e, float t) {
    const float o = kBackOvershoot;
    // The bracket is negative until t reaches o / (o + 1), about 0.63, which pulls the value
    // behind the start first: at t = 0.5 it is about -0.088 of the change.
    return (e - s) * t * t * ((o + 1) * t - o) + s;
}
float OutBack(float s, float e, float t) {
    const float o = kBackOvershoot;
    t -= 1;
    return (e - s) * (t * t * ((o + 1) * t + o) + 1) + s;
}
float InOutBack(float s, float e, float t) {
    const float o = kBackOvershoot * 1.525f;
    const float c = e - s;
    t *= 2;
    if (t < 1) return c / 2 * (t * t * ((o + 1) * t - o)) + s;
    t -= 2;
    return c / 2 * (t * t * ((o + 1) * t + o) + 2) + s;
}

// Elastic eases: amplitude equal to the change, period 0.3 (0.45 for in-out).
float InElastic(float s, float e, float t) {
    if (t == 0) return s;
    if (t == 1) return e;
    const float c = e - s;
    const float p = 0.3f;
    // A quarter period of shift puts the sine at -1 when the shifted t is 0, so the curve meets e
    // without a jump at the end.
    const float shift = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t - shift) * 2 * kPi / p)) + s;
}
float OutElastic(float s, float e, float t) {
    if (t == 0) return s;
    if (t == 1) return e;
    const float c = e - s;
    const float p = 0.3f;
    const float shift = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / p) + c + s;
}
float InOutElastic(float s, float e, float t) {
    if (t == 0) return s;
    if (t == 1) return e;
    const float c = e - s;
    const float p = 0.3f * 1.5f;
    const float shift = p / 4;
    // t now runs from -1 to 1. At 0 both branches give half the change, so the halves join
    // smoothly in value.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (c * std::pow(2.0f, 10 * t) * std::sin((t - shift) * 2 * kPi / p)) + s;
    return c * std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / p) * 0.5f + c + s;
}

// The order must match the Ease enum, because the enum value is the index: Linear is 21 in both. A
// new ease needs its entry at the same position here and a larger kEaseCount; a missing entry
// would be a null pointer.
constexpr EasingFunction::Function kFunctions[EasingFunction::kEaseCount] = {
    InQuad,     OutQuad,     InOutQuad, InCubic,    OutCubic,  InOutCubic, InQuart,    OutQuart,
    InOutQuart, InQuint,     OutQuint,  InOutQuint, InSine,    OutSine,    InOutSine,  InExpo,
    OutExpo,    InOutExpo,   InCirc,    OutCirc,    InOutCirc, Linear,     Spring,     InBounce,
    OutBounce,  InOutBounce, InBack,    OutBack,    InOutBack, InElastic,  OutElastic, InOutElastic,
};

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease ease) {
    const int index = static_cast<int>(ease);
    // An enum class can hold an integer cast from outside its named values, so the range is
    // checked before indexing.
    if (index < 0 || index >= kEaseCount) return Linear;
    return kFunctions[index];
}

}  // namespace engine
