/*
 * Adds plain coloured bitmaps to a small texture atlas and checks their placement, borders and
 * bookkeeping. The first test reads the texture back from GL and compares texels with the returned
 * UV rectangles. The second works through return values and row counts alone, filling the atlas
 * from both sides until additions fail and then emptying one side. A GL context has to be open
 * before an atlas is made, which the fixture's SetUp sees to.
 */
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
    TextureAtlas atlas(64, 2);
    auto* red = atlas.Add(Side::Top, "red", Solid(8, 4, 255, 0, 0), 0.0f);
    auto* blue = atlas.Add(Side::Bottom, "blue", Solid(6, 6, 0, 0, 255), 0.0f);
    ASSERT_TRUE(red && blue);
    // Prepare comes before the read-back; the pixels are not expected in the texture straight
    // after Add.
    atlas.Prepare();
    const Bitmap texels = ReadBack(atlas);
    struct Case {
        const char* name;
        glm::vec4 uv;
        int width, height;
        uint8_t r, b;
    };
    for (const Case& c : {Case{"red", red->uv, 8, 4, 255, 0}, Case{"blue", blue->uv, 6, 6, 0, 255}}) {
        // Adding 0.5 before the cast rounds to the nearest texel; without it a product such as
        // 9.9999 would be cut to 9.
        const int x0 = static_cast<int>(c.uv.x * 64 + 0.5f), y0 = static_cast<int>(c.uv.y * 64 + 0.5f);
        EXPECT_EQ(static_cast<int>(c.uv.z * 64 + 0.5f) - x0, c.width) << c.name;
        EXPECT_EQ(static_cast<int>(c.uv.w * 64 + 0.5f) - y0, c.height) << c.name;
        EXPECT_EQ(texels.At(x0, y0)[0], c.r) << c.name;
        // The UV rectangle's end lies one past the last texel, hence the - 1. The checks below use
        // the end itself to land in the border.
        EXPECT_EQ(texels.At(x0 + c.width - 1, y0 + c.height - 1)[2], c.b) << c.name;
        EXPECT_EQ(texels.At(x0 - 1, y0)[3], 0) << c.name << ": the border is clear";
        EXPECT_EQ(texels.At(x0 + c.width, y0 + c.height)[3], 0) << c.name << ": the border is clear";
    }
    EXPECT_LT(red->uv.y, 0.5f) << "pictures fill from the top";
    EXPECT_GT(blue->uv.y, 0.5f) << "texts fill from the bottom";
}

TEST_F(TextureAtlasTest, TheSidesShareTheRowsAndEmptyOnTheirOwn) {
    TextureAtlas atlas(64, 2);
    // 20-pixel shelves: two from the top and one from the bottom leave no room for a fourth.
    ASSERT_TRUE(atlas.Add(Side::Top, "a", Solid(60, 16, 1, 1, 1), 0.0f));
    // A shelf is the 16-pixel height plus 2 on both sides, so 20 rows. At 60 pixels wide plus the
    // same border, a picture takes the full 64, and no second one fits beside it.
    ASSERT_TRUE(atlas.Add(Side::Top, "b", Solid(60, 16, 1, 1, 1), 0.0f));
    ASSERT_TRUE(atlas.Add(Side::Bottom, "t1", Solid(60, 16, 1, 1, 1), 0.0f));
    EXPECT_EQ(atlas.RowsUsed(Side::Top), 40);
    EXPECT_EQ(atlas.RowsUsed(Side::Bottom), 20);
    // Three shelves use 60 of the 64 rows, and the remaining 4 are too few for either side.
    EXPECT_EQ(atlas.Add(Side::Bottom, "t2", Solid(60, 16, 1, 1, 1), 0.0f), nullptr);
    EXPECT_EQ(atlas.Add(Side::Top, "c", Solid(60, 16, 1, 1, 1), 0.0f), nullptr);
    // Wider than the atlas itself, so it could not fit even when empty.
    EXPECT_EQ(atlas.Add(Side::Top, "huge", Solid(80, 8, 1, 1, 1), 0.0f), nullptr);

    atlas.Clear(Side::Bottom);
    EXPECT_EQ(atlas.Count(Side::Bottom), 0u);
    EXPECT_NE(atlas.Find(Side::Top, "a"), nullptr) << "emptying the texts keeps the pictures";
    // Clearing the bottom gave back its 20 rows, and the top side may now grow into them.
    EXPECT_NE(atlas.Add(Side::Top, "c", Solid(60, 16, 1, 1, 1), 0.0f), nullptr);
    EXPECT_EQ(atlas.Find(Side::Bottom, "a"), nullptr) << "each side has its own keys";
}

}  // namespace
