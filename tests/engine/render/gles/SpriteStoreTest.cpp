/*
 * Runs a sprite store against a real GL context to check how pictures loaded from disk and
 * rendered texts share one atlas texture. Each test builds its own store once SetUp has opened the
 * context, then asks for sprites and texts frame by frame and compares the returned uv and texture
 * with earlier ones. Two side effects are watched through the fixture: the store's callback counts
 * flushes, and a log sink gathers warnings. Tests that draw text skip where no fonts are
 * available.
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
    // GoogleTest calls this even when SetUp skipped. The sink's lambda holds this fixture's
    // pointer, so it must be replaced before the fixture is destroyed.
    void TearDown() override { Log::SetSink({}); }

    testing_gl::GlContext gl;
    std::vector<std::string> warnings;
    int flushes = 0;
};

TEST_F(SpriteStoreTest, PathsThatLeaveTheAssetRootOrAreNoPictureFailOnceAndDrawWhite) {
    SpriteStore store(GEARYARD_ASSET_ROOT, [this] { ++flushes; });
    const std::string icon = "Assets/Game/UI/Sprites/close.png";
    // Proves the file exists, so the refusals below come from how the path is written and not from
    // a missing picture.
    ASSERT_TRUE(std::filesystem::is_regular_file(std::string(GEARYARD_ASSET_ROOT) + "/" + icon));
    const auto white = store.White();
    // An absolute path to the very file that loads at the end, a path whose ".." still resolves to
    // that file, and a directory.
    const std::vector<std::string> refused = {std::string(GEARYARD_ASSET_ROOT) + "/" + icon,
                                              "Assets/Game/UI/../UI/Sprites/close.png",
                                              "Assets/Game/UI/Sprites"};
    for (const std::string& path : refused) {
        // Cleared for each path, so the count after the three requests belongs to this path alone.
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
    // Each number makes a new string and so a new label. The cap of 3000 only ends the loop if
    // nothing is ever evicted, and the check after it then fails.
    for (int i = 0; i < 3000 && store.Atlas().Usage(Side::Bottom).evictions == 0; ++i) {
        store.BeginFrame();
        const auto text = store.Text("counter " + std::to_string(i), "display", 60, 0);
        EXPECT_EQ(text.texture, icon.texture) << "texts and pictures share one texture";
    }
    EXPECT_GT(store.Atlas().Usage(Side::Bottom).evictions, 0u) << "the text side filled up";
    EXPECT_EQ(flushes, 0) << "only labels of earlier frames made room";
    EXPECT_EQ(store.Atlas().Count(Side::Top), pictures);
    // The icon was not asked for during the loop, so an unchanged uv shows that text evictions did
    // not move it.
    EXPECT_EQ(store.Sprite("Assets/Game/UI/Sprites/close.png").uv, icon.uv);
}

// A long game draws every picture the game has, more than the atlas holds at once. The big
// labels drawn every frame (balances, RACE, BUY) stay where they are, and a new big label still
// lands in the atlas.
TEST_F(SpriteStoreTest, EveryPictureOfALongGameLeavesTheLabelsDrawn) {
    SpriteStore store(GEARYARD_ASSET_ROOT, [this] { ++flushes; });
    if (!store.Fonts().Available()) GTEST_SKIP() << "no fonts here";
    std::vector<std::string> paths;
    // The trailing slash counts in the substr below, which leaves "Assets/Game/..." without a
    // leading slash, the form that Sprite accepts.
    const std::string root = std::string(GEARYARD_ASSET_ROOT) + "/";
    for (const auto& f : std::filesystem::recursive_directory_iterator(root + "Assets/Game/UI/Sprites"))
        if (f.path().extension() == ".png") paths.push_back(f.path().string().substr(root.size()));
    ASSERT_GT(paths.size(), 60u);
    const auto white = store.White();
    const auto race = store.Text("RACE", "display", 96, 0);
    const auto coins = store.Text("48.73K", "display", 72, 4);
    ASSERT_EQ(race.texture, white.texture);
    // Later rounds ask again for pictures that may have been evicted meanwhile, so reloading is
    // covered too.
    for (int round = 0; round < 3; ++round)
        for (const std::string& path : paths) {
            store.BeginFrame();
            // Asking again each frame also keeps the label recently used.
            EXPECT_EQ(store.Text("RACE", "display", 96, 0).uv, race.uv) << path;
            EXPECT_EQ(store.Text("48.73K", "display", 72, 4).uv, coins.uv) << path;
            const auto picture = store.Sprite(path);
            EXPECT_NE(picture.uv, store.White().uv) << path;
        }
    EXPECT_GT(store.Atlas().Usage(Side::Top).evictions, 0u) << "the pictures outgrew their rows";
    EXPECT_EQ(flushes, 0) << "one frame's pictures always fit";
    const auto late = store.Text("COLLECT 1.23M", "display", 120, 6);
    EXPECT_EQ(late.texture, white.texture) << "a big label still lands in the atlas";
    EXPECT_GT(late.width, 0);
    EXPECT_EQ(store.UnplacedTexts(), 0);

    // Taller than the text rows: drawn from a texture of its own, reported once.
    warnings.clear();
    for (int frame = 0; frame < 3; ++frame) {
        store.BeginFrame();
        const auto huge = store.Text("8", "display", 700, 0);
        EXPECT_GT(huge.width, 0);
        EXPECT_NE(huge.texture, white.texture);
    }
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
