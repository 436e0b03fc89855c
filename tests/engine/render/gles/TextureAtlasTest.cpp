#include <gtest/gtest.h>

#include <string>

#include "engine/render/GlTestSupport.h"
#include "engine/render/gles/TextureAtlas.h"

using namespace engine;
using engine::gles::TextureAtlas;
using Side = TextureAtlas::Side;

namespace {

// Makes a fully opaque bitmap with four bytes per pixel, so 8 x 4 takes 128 bytes. The alpha of
// 255 is what lets a test tell a picture from the clear border around it.
Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Bitmap img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = 255;
    }
    return img;
}

// The atlas texture's pixels, read through a framebuffer (GLES reads no texture directly).
Bitmap ReadBack(TextureAtlas& atlas) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas.Texture(), 0);
    Bitmap out;
    out.width = out.height = atlas.Size();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { OPEN_GL_OR_SKIP(gl, 32, 32); }
    testing_gl::GlContext gl;
};

TEST_F(TextureAtlasTest, PicturesLandWhereTheirUvSaysWithAClearBorder) {
    TextureAtlas atlas(64, 2, 24);
    auto* red = atlas.Add(Side::Top, "red", Solid(8, 4, 255, 0, 0), 0.0f);
    auto* blue = atlas.Add(Side::Bottom, "blue", Solid(6, 6, 0, 0, 255), 0.0f);
    ASSERT_TRUE(red && blue);
    const glm::vec4 redUv = red->uv, blueUv = blue->uv;
    atlas.Prepare();
    const Bitmap texels = ReadBack(atlas);
    struct Case {
        const char* name;
        glm::vec4 uv;
        int width, height;
        uint8_t r, b;
    };
    for (const Case& c : {Case{"red", redUv, 8, 4, 255, 0}, Case{"blue", blueUv, 6, 6, 0, 255}}) {
        const int x0 = static_cast<int>(c.uv.x * 64 + 0.5f), y0 = static_cast<int>(c.uv.y * 64 + 0.5f);
        EXPECT_EQ(static_cast<int>(c.uv.z * 64 + 0.5f) - x0, c.width) << c.name;
        EXPECT_EQ(static_cast<int>(c.uv.w * 64 + 0.5f) - y0, c.height) << c.name;
        EXPECT_EQ(texels.At(x0, y0)[0], c.r) << c.name;
        EXPECT_EQ(texels.At(x0 + c.width - 1, y0 + c.height - 1)[2], c.b) << c.name;
        EXPECT_EQ(texels.At(x0 - 1, y0)[3], 0) << c.name << ": the border is clear";
        EXPECT_EQ(texels.At(x0 + c.width, y0 + c.height)[3], 0) << c.name << ": the border is clear";
    }
    EXPECT_LT(redUv.y, 40.0f / 64) << "pictures lie in the top rows";
    EXPECT_GE(blueUv.y, 40.0f / 64) << "texts lie in their own bottom rows";
}

// Pictures piling up over a long game used to squeeze the texts out of a shared texture until
// large labels no longer fitted anywhere and were not drawn.
TEST_F(TextureAtlasTest, PicturesThatOverfillTheirRowsNeverTakeTheTextRows) {
    TextureAtlas atlas(64, 2, 24);
    int flushes = 0;
    atlas.SetBeforeReuse([&] { ++flushes; });
    for (int i = 0; i < 40; ++i) {
        atlas.NextFrame();
        ASSERT_TRUE(atlas.Add(Side::Top, "picture " + std::to_string(i), Solid(12, 12, 9, 9, 9), 0.5f)) << i;
    }
    EXPECT_LE(atlas.RowsUsed(Side::Top), 40);
    EXPECT_GT(atlas.Usage(Side::Top).evictions, 0u) << "pictures made room among themselves";
    EXPECT_EQ(flushes, 0) << "only pictures of earlier frames were given up";
    EXPECT_EQ(atlas.RowsUsed(Side::Bottom), 0);
    // The largest label its rows can hold still lands, at once and without evicting a picture.
    const auto before = atlas.Usage(Side::Top);
    auto* label = atlas.Add(Side::Bottom, "1.23M", Solid(60, 20, 255, 255, 255), 0.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->uv.y, 40.0f / 64);
    EXPECT_EQ(atlas.Usage(Side::Top).entries, before.entries);
    EXPECT_EQ(atlas.Add(Side::Bottom, "taller than the text rows", Solid(10, 21, 1, 1, 1), 0.0f), nullptr);
    EXPECT_EQ(atlas.Add(Side::Top, "wider than the atlas", Solid(61, 4, 1, 1, 1), 0.0f), nullptr);
}

TEST_F(TextureAtlasTest, AFullSideGivesUpWhatItUsedLeastRecently) {
    // One 20-row shelf of texts, three 20-pixel cells wide.
    TextureAtlas atlas(64, 2, 20);
    int flushes = 0;
    atlas.SetBeforeReuse([&] { ++flushes; });
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(atlas.Add(Side::Bottom, key, Solid(16, 16, 1, 1, 1), 0));
    atlas.NextFrame();
    ASSERT_TRUE(atlas.Find(Side::Bottom, "a"));
    ASSERT_TRUE(atlas.Find(Side::Bottom, "c"));
    ASSERT_TRUE(atlas.Add(Side::Bottom, "d", Solid(16, 16, 1, 1, 1), 0));
    EXPECT_EQ(atlas.Find(Side::Bottom, "b"), nullptr) << "b was drawn longest ago";
    for (const char* key : {"a", "c", "d"}) EXPECT_NE(atlas.Find(Side::Bottom, key), nullptr) << key;
    EXPECT_EQ(flushes, 0);

    // Everything was drawn in this frame: room is still made, after the waiting quads are drawn.
    ASSERT_TRUE(atlas.Add(Side::Bottom, "e", Solid(16, 16, 1, 1, 1), 0));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(atlas.Count(Side::Bottom), 3u);
    EXPECT_EQ(atlas.Usage(Side::Bottom).evictions, 2u);
}

TEST_F(TextureAtlasTest, ATallPictureTakesTheLeastRecentRunOfShortShelves) {
    // Top rows: 40, filled by five 8-row shelves of eight small pictures, one shelf a frame.
    TextureAtlas atlas(64, 1, 24);
    for (int i = 0; i < 5; ++i) {
        atlas.NextFrame();
        for (int j = 0; j < 8; ++j)
            ASSERT_TRUE(
                atlas.Add(Side::Top, std::to_string(i) + "/" + std::to_string(j), Solid(6, 6, 1, 1, 1), 0));
    }
    EXPECT_EQ(atlas.RowsUsed(Side::Top), 40);
    atlas.NextFrame();
    ASSERT_TRUE(atlas.Find(Side::Top, "4/0"));  // the newest shelf is on screen
    auto* tall = atlas.Add(Side::Top, "tall", Solid(30, 22, 1, 1, 1), 0);
    ASSERT_NE(tall, nullptr);
    EXPECT_LT(tall->uv.y, 1.0f / 64 + 0.001f) << "it takes the oldest shelves";
    for (const char* gone : {"0/0", "1/7", "2/3"}) EXPECT_EQ(atlas.Find(Side::Top, gone), nullptr) << gone;
    for (const char* kept : {"3/0", "4/0", "4/7"}) EXPECT_NE(atlas.Find(Side::Top, kept), nullptr) << kept;
    // A removed picture's cell serves the next picture of its size; nothing else moves.
    atlas.Remove(Side::Top, "4/7");
    EXPECT_EQ(atlas.Find(Side::Top, "4/7"), nullptr);
    ASSERT_TRUE(atlas.Add(Side::Top, "again", Solid(6, 6, 1, 1, 1), 0));
    EXPECT_EQ(atlas.Usage(Side::Top).entries, 17u);
    EXPECT_NE(atlas.Find(Side::Top, "3/0"), nullptr);
}

}  // namespace
