/*
 * Checks colour gradients, quality levels, particle systems and trails by their own state, without
 * drawing anything. The particle tests set the public fields first, advance the system through the
 * fixture's Step and then read counts or single particles. Setting a minimum and maximum to the
 * same number leaves one possible value, which makes the results exact enough to compare.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Trail.h"

using namespace engine;

TEST(ColorGradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    // Between the keys the share is (t - 0.25) / 0.5: t = 0.5 gives one half, so red, blue and
    // alpha all come out at 0.5. Outside the keys the nearer one's colour holds.
    const ColorGradient g{{0.25f, {1, 0, 0, 1}}, {0.75f, {0, 0, 1, 0}}};
    struct Case {
        float t;
        glm::vec4 color;
    };
    for (auto [t, color] : {Case{0, {1, 0, 0, 1}},
                            {0.25f, {1, 0, 0, 1}},
                            {0.5f, {0.5f, 0, 0.5f, 0.5f}},
                            {0.75f, {0, 0, 1, 0}},
                            {1, {0, 0, 1, 0}}}) {
        const glm::vec4 got = g.Evaluate(t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], color[i], 1e-5f) << "t=" << t;
    }
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), glm::vec4(1.0f));
}

TEST(RenderQualityTest, LowerLevelsSwitchMoreEffectsOff) {
    struct Case {
        RenderQuality quality;
        bool blur, trails, shadows;
        int stride;
    };
    for (auto c :
         {Case{RenderQuality::High, true, true, true, 1}, Case{RenderQuality::Medium, false, true, true, 2},
          Case{RenderQuality::Low, false, false, false, 2}}) {
        const RenderFeatures f = RenderFeatures::For(c.quality);
        EXPECT_EQ(f.radialBlur, c.blur) << int(c.quality);
        EXPECT_EQ(f.trails, c.trails) << int(c.quality);
        EXPECT_EQ(f.blobShadows, c.shadows) << int(c.quality);
        EXPECT_EQ(f.particleStride, c.stride) << int(c.quality);
    }
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // The small margin absorbs the rounding that builds up in t; without it 0.2 s could take 13
    // steps of 1/60 instead of 12.
    void Step(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) ps.Simulate(dt, world);
    }
    Engine engine{3};
    ParticleSystem ps;
    glm::mat4 world{1.0f};
};

TEST_F(ParticleSystemTest, BurstsEmitOnceAtTheirTimes) {
    // The later burst is listed first on purpose: 5 particles by 0.2 s and 5 + 7 = 12 by 0.6 s
    // show that the time counts, not the order. A lifetime of 10 s keeps deaths out of the counts.
    ps.bursts = {{0.5f, 7}, {0.0f, 5}};
    ps.duration = 1;
    ps.lifetimeMin = ps.lifetimeMax = 10;
    Step(0.2f);
    EXPECT_EQ(ps.ParticleCount(), 5);
    Step(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 12);
    Step(1.0f);
    EXPECT_EQ(ps.ParticleCount(), 12);
    EXPECT_FALSE(ps.IsEmitting());
}

TEST_F(ParticleSystemTest, LoopsRepeatTheirBursts) {
    ps.bursts = {{0.1f, 3}};
    ps.loop = true;
    ps.duration = 0.5f;
    ps.lifetimeMin = ps.lifetimeMax = 10;
    Step(1.4f);
    EXPECT_EQ(ps.ParticleCount(), 9);  // at 0.1, 0.6 and 1.1 s
}

TEST_F(ParticleSystemTest, RateEmitsContinuouslyAndParticlesDie) {
    ps.rate = 60;
    ps.loop = true;
    ps.lifetimeMin = ps.lifetimeMax = 0.5f;
    Step(1.0f);
    // At 60 a second and 0.5 s of life the births and deaths balance at 60 x 0.5 = 30.
    EXPECT_NEAR(ps.ParticleCount(), 30, 2);
    ps.Stop();
    // Stop ends the emission only; the system stays alive until its last particle dies, at most
    // 0.5 s later.
    EXPECT_TRUE(ps.IsAlive());
    Step(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, WaitsForPlayWhenNotPlayingOnAwake) {
    ps.playOnAwake = false;
    ps.rate = 100;
    Step(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Play();
    Step(0.1f);
    EXPECT_GT(ps.ParticleCount(), 0);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RespectsTheCapAndEmitsFromTheNode) {
    world = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    ps.playOnAwake = false;
    ps.maxParticles = 8;
    // Without gravity or speed the particles stay where they were born, so their x is the node's
    // 10.
    ps.gravity = glm::vec3(0.0f);
    ps.speedMin = ps.speedMax = 0;
    ps.lifetimeMin = ps.lifetimeMax = 5;
    ps.Emit(20);
    Step(1.0f / 60);
    ASSERT_EQ(ps.ParticleCount(), 8);
    for (const auto& p : ps.Particles()) EXPECT_NEAR(p.position.x, 10, 1e-4f);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLife) {
    ps.playOnAwake = false;
    ps.startColor = {1, 1, 0, 1};
    ps.colorOverLife = {{0, glm::vec4(1.0f)}, {1, {1, 1, 1, 0}}};
    ps.sizeMin = ps.sizeMax = 2;
    ps.sizeOverLifeEnd = 0;
    ps.lifetimeMin = ps.lifetimeMax = 1;
    ps.Emit(1);
    Step(1.0f / 60);
    // Together with the step before, this brings the particle to half its life: alpha 1 to 0 gives
    // 0.5, and size 2 to 0 gives 1. Blue stays 0 because the start colour multiplies the
    // gradient's white.
    Step(0.5f - 1.0f / 60);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps.ColorOf(p).b, 0.0f, 1e-5f);
    EXPECT_NEAR(ps.SizeOf(p), 1.0f, 0.04f);
}

TEST(TrailTest, LaysPointsApartAndForgetsOldOnes) {
    Trail t;
    t.time = 0.45f;
    t.minVertexDistance = 1;
    for (int i = 0; i < 10; ++i) t.Simulate(0.1f, {0, 0, i * 0.5f}, {1, 0, 0});
    // Every other step moved far enough; of those only the ones younger than 0.45 s remain.
    ASSERT_EQ(t.Points().size(), 2u);
    // Steps 0, 2, 4, 6 and 8 laid points at z = 0 to 4. After step 9 those at z = 2, 3 and 4 are
    // 0.5, 0.3 and 0.1 s old, so z = 3 is the oldest left and stands first.
    EXPECT_FLOAT_EQ(t.Points().front().position.z, 3.0f);
    t.emitting = false;
    // The jump to z = 100 would lay a point if the trail were still emitting; 0.6 s outlasts the
    // 0.45 s the old ones have.
    for (int i = 0; i < 6; ++i) t.Simulate(0.1f, {0, 0, 100}, {1, 0, 0});
    EXPECT_TRUE(t.Points().empty());
}
