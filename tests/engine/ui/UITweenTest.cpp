/*
 * Checks that tweens on interface widgets reach their targets, and that they end together with the
 * widget they write to. Every test hangs one box under a shared canvas root, starts tweens through
 * the static UITween calls, then steps the engine by hand, so time moves only as far as the test
 * asks.
 */
#include <gtest/gtest.h>

#include "UITestTree.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"

using namespace engine;

namespace {

class UITweenTest : public ::testing::Test {
protected:
    // Order matters here: tweens is bound to a module added to engine, and root, declared last, is
    // destroyed first, while the tween manager still exists.
    Engine engine;
    TweenManager& tweens = engine.AddModule<TweenManager>(FramePhase::Tweens, engine.GetTime());
    Node root{"Canvas"};
    void SetUp() override { uitest::MakeCanvas(root); }
};

}  // namespace

TEST_F(UITweenTest, WidgetPropertiesReachTheirEnds) {
    Node& n = uitest::AddBox(root, "Bar", {0.5f, 0.5f}, {0, 0}, {100, 20});
    auto& rt = *RectTransform::Of(n);
    auto& image = n.Attach<UIImage>(n);
    image.SetType(UIImage::Type::Filled);
    image.SetFillAmount(0);
    auto& group = n.Attach<CanvasGroup>(n);
    UITween::AnchorPosX(rt, 300, 0.5f);
    UITween::AnchorPosY(rt, -50, 0.5f);
    UITween::SizeDelta(rt, {400, 40}, 0.5f);
    UITween::FillAmount(image, 0.75f, 0.5f);
    UITween::Color(image, {1, 0, 0, 1}, 0.5f);
    UITween::Fade(group, 0.25f, 0.5f);
    engine.RunFor(0.25f);
    EXPECT_GT(rt.AnchoredPosition().x, 0);
    EXPECT_LT(rt.AnchoredPosition().x, 300);
    // Brings the total to 0.75 s, past the 0.5 s durations, so the end values are compared rather
    // than values near them.
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().y, -50);
    EXPECT_EQ(rt.SizeDelta(), glm::vec2(400, 40));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
    EXPECT_EQ(image.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
}

TEST_F(UITweenTest, PopInOvershootsThenSettlesAtFullSize) {
    Node& window = uitest::AddBox(root, "Window", {0.5f, 0.5f}, {0, 0}, {800, 600});
    UITween::PopIn(window, 0.3f);
    // The zero scale is set by the call itself, before a frame runs.
    EXPECT_EQ(window.LocalScale(), glm::vec3(0.0f));
    float peak = 0;
    // 30 frames of 1/60 s make 0.5 s, enough to see both the overshoot and the rest after 0.3 s.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0f / 60);
        peak = std::max(peak, window.LocalScale().x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1.0f);
}

TEST_F(UITweenTest, AWidgetThatGoesAwayStopsItsTweens) {
    Node& n = uitest::AddBox(root, "Gone", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& image = n.Attach<UIImage>(n);
    UITween::Fade(image, 0, 1);
    UITween::AnchorPosX(*RectTransform::Of(n), 100, 1);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(tweens.IsTweening(&n));
    root.DetachChild(&n);
    EXPECT_FALSE(tweens.IsTweening(&n));
    engine.RunFor(1.2f);  // nothing writes through the destroyed widgets
}
