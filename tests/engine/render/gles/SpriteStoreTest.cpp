/*
 * Checks how the sprite store serves pictures and texts from one shared atlas texture, using a
 * real GL context and the game's asset root. A path that can't be used has to yield the white
 * sprite and a single warning, however often it is asked for. Texts are then added until their
 * side of the atlas overflows, which must leave the pictures where they were. The fixture collects
 * warnings through the log sink, and the store's callback counts the flushes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/gles/SpriteStore.h"

using namespace engine;
using engine::gles::SpriteStore;
using Side = engine::gles::TextureAtlas::Side;

namespace {

class SpriteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        OPEN_GL_OR_SKIP(gl, 32, 32);
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // The sink captures the fixture, which is destroyed after each test, so it must be replaced
    // before then.
    void TearDown() override { Log::SetSink({}); }

    testing_gl::GlContext gl;
    std::vector<std::string> warnings;
    int flushes = 0;
};

TEST_F(SpriteStoreTest, PathsThatLeaveTheAssetRootOrAreNoPictureFailOnceAndDrawWhite) {
    SpriteStore store(GEARYARD_ASSET_ROOT, [this] { ++flushes; });
    const std::string icon = "Assets/Game/UI/Sprites/close.png";
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(GEARYARD_ASSET_ROOT) + "/" + icon));
    const auto white = store.White();
    // All three name something that exists on disk: the icon by absolute path, the icon by way of
    // "..", and its folder. Being refused is thus about the form of the path or the kind of file,
    // not about absence.
    const std::vector<std::string> refused = {std::string(GEARYARD_ASSET_ROOT) + "/" + icon,
                                              "Assets/Game/UI/../UI/Sprites/close.png",
                                              "Assets/Game/UI/Sprites"};
    for (const std::string& path : refused) {
        warnings.clear();
        for (int frame = 0; frame < 3; ++frame) {
            const auto ref = store.Sprite(path);
            EXPECT_EQ(ref.uv, white.uv) << path;
        }
        EXPECT_EQ(warnings.size(), 1u) << path << ": reported once, not every frame";
    }
    EXPECT_NE(store.Sprite(icon).uv, white.uv) << "the same picture by its asset path loads";
}

TEST_F(SpriteStoreTest, TextsThatFillTheirSideLeaveThePicturesInPlace) {
    SpriteStore store(GEARYARD_ASSET_ROOT, [this] { ++flushes; });
    if (!store.Fonts().Available()) GTEST_SKIP() << "no fonts here";
    const auto icon = store.Sprite("Assets/Game/UI/Sprites/close.png");
    const size_t pictures = store.Atlas().Count(Side::Top);
    // Each number makes a different string, so each needs room of its own. The loop stops at the
    // first flush, and 3000 only bounds it.
    for (int i = 0; i < 3000 && flushes == 0; ++i) {
        const auto text = store.Text("counter " + std::to_string(i), "display", 60, 0);
        EXPECT_EQ(text.texture, icon.texture) << "texts and pictures share one texture";
    }
    EXPECT_GE(flushes, 1) << "the text side filled up and started afresh";
    EXPECT_EQ(store.Atlas().Count(Side::Top), pictures);
    EXPECT_EQ(store.Sprite("Assets/Game/UI/Sprites/close.png").uv, icon.uv);
}

}  // namespace
