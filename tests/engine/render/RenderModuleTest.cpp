/*
 * Checks the parts of RenderModule that need no GL, along with the text measuring of the
 * NullRenderer that stands in for a real one. Engine frames or direct StepEffects calls advance
 * particles and trails, and the tests then read the counts. Whether a rectangle hides the scene is
 * asked of CoversFrame directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Trail.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

// Headless runs draw nothing but still run the effects, so the game sees the same state.
TEST(RenderModuleTest, HeadlessStepsEffectsUnderItsRootsOnly) {
    Engine engine;
    auto& render = engine.AddModule<RenderModule>(
        FramePhase::Render, std::make_unique<RenderModule>(std::make_unique<NullRenderer>()));
    EXPECT_EQ(RenderModule::Current(), &render);
    Node root, other;
    auto& shown = root.CreateChild("Fx").Attach<ParticleSystem>();
    shown.rate = 60;
    shown.loop = true;
    auto& hidden = root.CreateChild("Off").Attach<ParticleSystem>();
    hidden.rate = 60;
    // Three ways to be stepped or not: an active node under the root, an inactive one under the
    // same root, and a node in a tree the module was never given. Only the first may emit.
    root.Find("Off")->SetActive(false);
    auto& elsewhere = other.Attach<ParticleSystem>();
    elsewhere.rate = 60;
    auto& trail = root.Find("Fx")->Attach<Trail>();
    render.AddSceneRoot(&root);
    render.AddSceneRoot(&root);  // once is enough
    ASSERT_EQ(render.SceneRoots().size(), 1u);
    // 30 frames of 1/60 s make half a second, so a rate of 60 gives about 30 particles. The node
    // moves one unit a frame to feed the trail.
    for (int i = 0; i < 30; ++i) {
        root.Find("Fx")->SetLocalPosition({0, 0, i * 1.0f});
        engine.Frame(1.0f / 60);
    }
    EXPECT_GT(shown.ParticleCount(), 20);
    EXPECT_EQ(hidden.ParticleCount(), 0);
    EXPECT_EQ(elsewhere.ParticleCount(), 0);
    EXPECT_GT(trail.Points().size(), 10u);
    // root is declared after engine and is destroyed before it, so it is taken off the module
    // first.
    render.RemoveSceneRoot(&root);
    EXPECT_TRUE(render.SceneRoots().empty());
}

TEST(RenderModuleTest, TimeScaleSlowsEffectsUnlessTheyRunOnRealTime) {
    Engine engine;
    Node root;
    auto& scaled = root.CreateChild("A").Attach<ParticleSystem>();
    auto& real = root.CreateChild("B").Attach<ParticleSystem>();
    for (ParticleSystem* p : {&scaled, &real}) {
        p->rate = 100;
        p->loop = true;
        p->lifetimeMin = p->lifetimeMax = 10;
    }
    real.useUnscaledTime = true;
    // The scaled step comes first, the real one second. Over 60 steps they add up to 0.1 s and 1
    // s, so a rate of 100 gives 10 and 100 particles.
    for (int i = 0; i < 60; ++i) RenderModule::StepEffects(root, 0.1f / 60, 1.0f / 60);
    EXPECT_NEAR(real.ParticleCount(), 100, 2);
    EXPECT_NEAR(scaled.ParticleCount(), 10, 2);
}

TEST(NullRendererTest, MeasuresTextByCharactersAndLines) {
    NullRenderer r;
    EXPECT_EQ(r.MeasureText("abcd", "body", 10), glm::vec2(22, 12));
    EXPECT_EQ(r.MeasureText("é\nab", "body", 10), glm::vec2(11, 24));  // code points, not bytes
    EXPECT_TRUE(r.IsNull());
    Bitmap img;
    EXPECT_FALSE(r.ReadPixels(img));
}

// Only a plain, opaque rectangle over the whole frame hides what is drawn before it.
TEST(RenderModuleTest, APlainOpaqueFullFrameRectangleHidesTheScene) {
    const glm::ivec2 frame{720, 1280};
    // Each case starts from a rectangle that covers the frame exactly and changes one property, so
    // a wrong answer points at that property alone.
    struct Case {
        const char* name;
        void (*change)(UIDrawCommand&);
        bool covers;
    };
    const Case cases[] = {
        {"a plain backdrop", [](UIDrawCommand&) {}, true},
        {"larger than the frame",
         [](UIDrawCommand& c) {
             c.min = {-10, -10};
         },
         true},
        {"see-through", [](UIDrawCommand& c) { c.color.a = 0.98f; }, false},
        {"a picture", [](UIDrawCommand& c) { c.sprite = "Assets/Game/UI/Sprites/coin.png"; }, false},
        {"a text", [](UIDrawCommand& c) { c.kind = UIDrawCommand::Kind::Text; }, false},
        {"rounded", [](UIDrawCommand& c) { c.cornerRadius = 8; }, false},
        {"filling", [](UIDrawCommand& c) { c.fill = UIDrawCommand::FillMethod::Horizontal; }, false},
        {"turned", [](UIDrawCommand& c) { c.rotationDegrees = 3; }, false},
        {"clipped",
         [](UIDrawCommand& c) {
             // The rectangle still spans the frame, but its clip ends 20 short of the right edge
             // and 80 short of the bottom.
             c.clipMax = {700, 1200};
         },
         false},
        {"short of the bottom", [](UIDrawCommand& c) { c.max.y = 1279; }, false},
    };
    for (const Case& c : cases) {
        UIDrawCommand command;
        command.min = {0, 0};
        command.max = glm::vec2(frame);
        c.change(command);
        EXPECT_EQ(RenderModule::CoversFrame(command, frame), c.covers) << c.name;
    }
}
