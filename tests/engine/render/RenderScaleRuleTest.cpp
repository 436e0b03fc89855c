#include "engine/render/RenderScaleRule.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kBudget = 0.015f;

// Feeds whole windows of frames: `slow` of every 60 cost `slowCost`, the others `cost`.
int Feed(RenderScaleRule& rule, int windows, float cost, int slow = 0, float slowCost = 0) {
    int changes = 0;
    for (int w = 0; w < windows; ++w)
        for (int i = 0; i < RenderScaleRule::kWindow; ++i) changes += rule.Sample(i < slow ? slowCost : cost);
    return changes;
}

TEST(RenderScaleRuleTest, StepsDownOnlyWhenManyFramesMissTheirBeat) {
    struct Case {
        const char* name;
        float cost;
        int slow;
        int step;
    };
    for (auto [name, cost, slow, step] : {Case{"all in time", 0.012f, 0, 0},
                                          {"a few hitches", 0.012f, 5, 0},
                                          {"one frame in five late", 0.012f, 12, 1},
                                          {"every frame late", 0.020f, 0, 1}}) {
        RenderScaleRule rule(kBudget);
        Feed(rule, 1, cost, slow, 0.030f);
        EXPECT_EQ(rule.StepIndex(), step) << name;
    }
    RenderScaleRule loading(kBudget);
    Feed(loading, 2, 0.012f, 30, 0.200f);
    EXPECT_EQ(loading.StepIndex(), 0) << "loads and shader builds are no reason to draw less";
}

// What a frame costs at the rule's step when every pixel would cost `fullCost`: in proportion to
// the pixels, and a share less again once the interface goes with the scenes.
float PixelCost(const RenderScaleRule& rule, float fullCost) {
    const RenderScaleRule::Step& step = rule.Current();
    return fullCost * step.scale * step.scale * (step.interfaceToo ? 0.8f : 1.0f);
}

TEST(RenderScaleRuleTest, KeepsSteppingDownToTheLastStepAndNoFurther) {
    RenderScaleRule rule(kBudget);
    const int last = static_cast<int>(RenderScaleRule::Steps().size()) - 1;
    for (int w = 0; w < last + 3; ++w) Feed(rule, 1, PixelCost(rule, 0.058f));
    EXPECT_EQ(rule.StepIndex(), last);
    EXPECT_TRUE(rule.Current().interfaceToo);
    EXPECT_FLOAT_EQ(rule.Current().scale, 0.5f);
    for (size_t i = 1; i < RenderScaleRule::Steps().size(); ++i)
        EXPECT_LE(RenderScaleRule::Steps()[i].scale, RenderScaleRule::Steps()[i - 1].scale) << i;
}

// Frames that cost in proportion to their pixels: the rule settles on the first step that fits
// and stays there, instead of stepping up into a step that would miss again.
TEST(RenderScaleRuleTest, SettlesWhereFramesFitAndStepsBackUpWhenTheyGetCheap) {
    RenderScaleRule rule(kBudget);
    auto cost = [&](float fullCost) {
        const float s = rule.Current().scale;
        return fullCost * s * s;
    };
    int changes = 0;
    for (int w = 0; w < 30; ++w) changes += Feed(rule, 1, cost(0.022f));
    const int settled = rule.StepIndex();
    EXPECT_GT(settled, 0);
    EXPECT_LE(cost(0.022f), kBudget);
    EXPECT_EQ(changes, settled) << "straight down, no steps back and forth";
    // The scene gets light (the race is over): back to every pixel.
    Feed(rule, 30, cost(0.006f));
    for (int w = 0; w < 30; ++w) Feed(rule, 1, cost(0.006f));
    EXPECT_EQ(rule.StepIndex(), 0);
}

// A step that makes frames no cheaper is taken back and not tried again for a while; then it is.
TEST(RenderScaleRuleTest, TakesBackAStepThatDidNotPay) {
    struct Case {
        const char* name;
        float gain;  // the share a frame costs one step down
        int step;    // after the window that judges the step
    };
    for (auto [name, gain, expected] : {Case{"no cheaper", 1.0f, 0},
                                        {"dearer (the stretch costs more)", 1.3f, 0},
                                        {"a little cheaper", 0.97f, 0},
                                        {"cheaper, and then in time", 0.7f, 1}}) {
        RenderScaleRule rule(kBudget);
        auto feed = [&](int windows) {
            int changes = 0;
            for (int w = 0; w < windows; ++w)
                changes += Feed(rule, 1, rule.StepIndex() == 0 ? 0.020f : 0.020f * gain);
            return changes;
        };
        feed(1);
        ASSERT_EQ(rule.StepIndex(), 1) << name;
        feed(1);
        EXPECT_EQ(rule.StepIndex(), expected) << name;
        if (expected != 0) continue;
        EXPECT_EQ(feed(RenderScaleRule::kRetryWindows - 2), 0) << name << ": no second try at once";
        feed(2);
        EXPECT_EQ(rule.StepIndex(), 1) << name << ": tried again after a while";
    }
    // Another scene, dearer: the step is tried again at once.
    RenderScaleRule rule(kBudget);
    Feed(rule, 2, 0.020f);
    ASSERT_EQ(rule.StepIndex(), 0);
    Feed(rule, 1, 0.030f);
    EXPECT_EQ(rule.StepIndex(), 1) << "a race after the garage";
    // Or told so, at the same cost.
    RenderScaleRule told(kBudget);
    Feed(told, 2, 0.020f);
    ASSERT_EQ(told.StepIndex(), 0);
    told.SceneChanged();
    Feed(told, 1, 0.020f);
    EXPECT_EQ(told.StepIndex(), 1) << "told of another scene";
}

TEST(RenderScaleRuleTest, AShortCalmDoesNotStepUp) {
    RenderScaleRule rule(kBudget);
    Feed(rule, 1, 0.030f);
    ASSERT_EQ(rule.StepIndex(), 1);
    Feed(rule, RenderScaleRule::kCalmWindows - 1, 0.004f);
    EXPECT_EQ(rule.StepIndex(), 1);
    Feed(rule, 1, 0.004f);
    EXPECT_EQ(rule.StepIndex(), 0);
}

}  // namespace
}  // namespace engine
