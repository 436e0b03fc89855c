/*
 * Renders the showcase in a real GL context after a fixed amount of simulated time and compares
 * the pixels with a stored PNG. With the update variable set it stores the new picture and skips
 * the comparison. The second test checks the comparison itself on bitmaps small enough to work out
 * by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/scenes/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

// The showcase after a fixed number of fixed steps must look like the stored picture, within
// a small tolerance for rasteriser differences. GEARYARD_UPDATE_FIXTURES=1 stores a new one.
TEST(ShowcaseReferenceImageTest, MatchesTheStoredPicture) {
    constexpr int kW = 270, kH = 480;
    testing_gl::GlContext gl;
    OPEN_GL_OR_SKIP(gl, kW, kH);
    Engine engine(7);
    GlesRenderer& renderer = *gl.renderer;
    app::ShowcaseScene scene({kW, kH});
    // Thirty steps of 1/60 make half a second of simulated time, independent of the machine's
    // speed. Changing the count or the step changes the picture and needs a new fixture.
    for (int i = 0; i < 30; ++i) {
        scene.Update(1.0f / 60);
        engine.Frame(1.0f / 60);
        // The test adds no RenderModule to this engine, so it advances the effects itself.
        RenderModule::StepEffects(scene.Root(), 1.0f / 60, 1.0f / 60);
    }
    renderer.BeginFrame(kW, kH);
    renderer.DrawScene(scene.Root());
    renderer.DrawUi(scene.Ui());
    renderer.EndFrame();
    Bitmap shot;
    ASSERT_TRUE(renderer.ReadPixels(shot));

    const std::string fixture =
        std::string(GEARYARD_SOURCE_DIR) + "/tests/fixtures/render/showcase_270x480.png";
    // Only the exact value 1 stores a picture. The run then reports a skip rather than a pass,
    // since nothing was compared.
    if (const char* update = std::getenv("GEARYARD_UPDATE_FIXTURES"); update && std::string(update) == "1") {
        ASSERT_TRUE(shot.SavePng(fixture));
        GTEST_SKIP() << "stored " << fixture;
    }
    Bitmap expected;
    std::string error;
    ASSERT_TRUE(Bitmap::LoadPng(fixture, expected, error)) << error;
    const Bitmap::Difference d = Bitmap::Compare(shot, expected, 40);
    // The mean catches a slight change across the whole picture, the share a strong change in a
    // small area: 1 % of 270 by 480 is 1296 pixels.
    if (d.meanAbsolute > 2.0 || d.shareOverThreshold > 0.01) {
        const std::string actual = std::filesystem::temp_directory_path() / "showcase_actual.png";
        shot.SavePng(actual);
        ADD_FAILURE() << "the showcase differs from " << fixture << ": mean " << d.meanAbsolute << ", "
                      << d.shareOverThreshold * 100 << " % of pixels; this run's picture is " << actual;
    }
}

TEST(BitmapTest, CompareTellsSizeAndPixelDifferences) {
    Bitmap a, b;
    a.width = b.width = 2;
    a.height = b.height = 1;
    a.pixels = {0, 0, 0, 255, 10, 10, 10, 255};
    b.pixels = {0, 0, 0, 255, 110, 10, 10, 255};
    const Bitmap::Difference d = Bitmap::Compare(a, b, 24);
    EXPECT_DOUBLE_EQ(d.shareOverThreshold, 0.5);
    // Only the red of the second pixel differs, by 100, which puts one pixel of two over 24. The
    // mean runs over all eight channel values, alpha included, giving 12.5.
    EXPECT_DOUBLE_EQ(d.meanAbsolute, 100.0 / 8.0);
    Bitmap c = a;
    // Pictures of different size count as wholly different, whatever their pixels hold.
    c.width = 1;
    EXPECT_DOUBLE_EQ(Bitmap::Compare(a, c).shareOverThreshold, 1.0);
}

}  // namespace
