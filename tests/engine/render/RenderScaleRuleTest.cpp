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

TEST(RenderScaleRuleTest, KeepsSteppingDownToTheLastStepAndNoFurther) {
    RenderScaleRule rule(kBudget);
    const int last = static_cast<int>(RenderScaleRule::Steps().size()) - 1;
    Feed(rule, last + 3, 0.050f);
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
