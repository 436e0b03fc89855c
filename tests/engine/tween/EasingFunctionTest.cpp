/*
 * Pins down the numbers that easing functions and keyframe curves produce. An ease can be used in
 * two ways: Evaluate gives its shape over 0 to 1, and GetEasingFunction gives a callable that maps
 * the shape onto a start and end value. A curve is instead evaluated at a time between its keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/EasingFunction.h"

using engine::AnimationCurve;
using engine::EasingFunction;
using Ease = EasingFunction::Ease;

// The range 2 to 6 has a start that is not zero and a length that is not one, so a function that
// forgets to add the start or to scale would fail.
TEST(EasingFunctionTest, EveryEaseStartsAtStartAndEndsAtEnd) {
    for (int i = 0; i < EasingFunction::kEaseCount; ++i) {
        const auto f = EasingFunction::GetEasingFunction(static_cast<Ease>(i));
        EXPECT_NEAR(f(2.0f, 6.0f, 0.0f), 2.0f, 1e-5f) << "ease " << i;
        EXPECT_NEAR(f(2.0f, 6.0f, 1.0f), 6.0f, 1e-5f) << "ease " << i;
    }
}

TEST(EasingFunctionTest, HalfwayValues) {
    struct Case {
        Ease ease;
        float half;
    };
    // The values follow from the formulas at 0.5: EaseInCubic is 0.5 cubed, 0.125, and the
    // matching out form is 1 - 0.125 = 0.875. Back, elastic and spring may leave the 0 to 1 range.
    const Case cases[] = {
        {Ease::EaseInQuad, 0.25f},         {Ease::EaseOutQuad, 0.75f},
        {Ease::EaseInOutQuad, 0.5f},       {Ease::EaseInCubic, 0.125f},
        {Ease::EaseOutCubic, 0.875f},      {Ease::EaseInOutCubic, 0.5f},
        {Ease::EaseInQuart, 0.0625f},      {Ease::EaseOutQuart, 0.9375f},
        {Ease::EaseInOutQuart, 0.5f},      {Ease::EaseInQuint, 0.03125f},
        {Ease::EaseOutQuint, 0.96875f},    {Ease::EaseInOutQuint, 0.5f},
        {Ease::EaseInSine, 0.292893f},     {Ease::EaseOutSine, 0.707107f},
        {Ease::EaseInOutSine, 0.5f},       {Ease::EaseInExpo, 0.03125f},
        {Ease::EaseOutExpo, 0.96875f},     {Ease::EaseInOutExpo, 0.5f},
        {Ease::EaseInCirc, 0.133975f},     {Ease::EaseOutCirc, 0.866025f},
        {Ease::EaseInOutCirc, 0.5f},       {Ease::Linear, 0.5f},
        {Ease::Spring, 1.05099f},          {Ease::EaseInBounce, 0.234375f},
        {Ease::EaseOutBounce, 0.765625f},  {Ease::EaseInOutBounce, 0.5f},
        {Ease::EaseInBack, -0.0876975f},   {Ease::EaseOutBack, 1.0876975f},
        {Ease::EaseInOutBack, 0.5f},       {Ease::EaseInElastic, -0.015625f},
        {Ease::EaseOutElastic, 1.015625f}, {Ease::EaseInOutElastic, 0.5f},
    };
    // A new ease breaks the build until it gets a row here. Only the number of rows is compared,
    // so a duplicate row in place of another would pass.
    static_assert(sizeof(cases) / sizeof(cases[0]) == EasingFunction::kEaseCount);
    for (const Case& c : cases) {
        EXPECT_NEAR(EasingFunction::Evaluate(c.ease, 0.5f), c.half, 1e-4f)
            << "ease " << static_cast<int>(c.ease);
        // Scaled to another range the same shape holds.
        const float scaled = EasingFunction::GetEasingFunction(c.ease)(10.0f, 20.0f, 0.5f);
        EXPECT_NEAR(scaled, 10.0f + 10.0f * c.half, 1e-3f) << "ease " << static_cast<int>(c.ease);
    }
}

TEST(EasingFunctionTest, EnumValuesFollowTheListedOrder) {
    EXPECT_EQ(static_cast<int>(Ease::EaseInQuad), 0);
    // Seven families with in, out and in-out forms take 0 to 20, which puts Linear at 21.
    EXPECT_EQ(static_cast<int>(Ease::Linear), 21);
    EXPECT_EQ(static_cast<int>(Ease::Spring), 22);
    EXPECT_EQ(static_cast<int>(Ease::EaseOutBack), 27);
    EXPECT_EQ(static_cast<int>(Ease::EaseInOutElastic), 31);
}

TEST(EasingFunctionTest, NoClampingOutsideZeroToOne) {
    EXPECT_NEAR(EasingFunction::Evaluate(Ease::Linear, 1.5f), 1.5f, 1e-6f);
    // Squaring -1 gives 1; clamping the input to 0 would give 0.
    EXPECT_NEAR(EasingFunction::Evaluate(Ease::EaseInQuad, -1.0f), 1.0f, 1e-6f);
}

TEST(AnimationCurveTest, HermiteSegmentsWithClampedEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(-3), 0) << "clamped before the first key";
    EXPECT_FLOAT_EQ(line.Evaluate(9), 10) << "clamped after the last key";

    // With flat slopes at both ends the curve is 3t² - 2t³: 0.028 at 0.1 and 0.972 at 0.9.
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_LT(s.Evaluate(0.1f), 0.1f) << "flat start";
    EXPECT_GT(s.Evaluate(0.9f), 0.9f) << "flat end";

    // A curve without keys gives 0, and one with a single key gives that key's value even before
    // its time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(0), 7);
}

TEST(AnimationCurveTest, KeysStaySortedAndSlopesShapeTheCurve) {
    AnimationCurve curve;
    curve.AddKey({1, 1, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    // Returns the index where the key landed, here between the keys at 0 and 1.
    EXPECT_EQ(curve.AddKey({0.5f, 2, 0, 0}), 1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);

    // Slope 4 leaving 0 and arriving at 1 bulges the unit segment upwards at a quarter.
    const AnimationCurve steep{{0, 0, 0, 4}, {1, 1, 4, 0}};
    // The Hermite formula gives about 0.531 here, well above the straight line.
    EXPECT_GT(steep.Evaluate(0.25f), 0.25f);
    // An infinite slope turns the segment into a step that holds the left key's value until the
    // next key.
    const AnimationCurve step{{0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 0);
}
