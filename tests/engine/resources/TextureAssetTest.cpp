/*
 * Feeds the same PNG bytes to Bitmap and to TextureAsset and checks that both accept or refuse
 * them for the same reason. A small valid picture is made once, and its header is altered to claim
 * sizes beyond the limits. The second test covers loading by path, where a folder and a missing
 * file must give different errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/Bitmap.h"
#include "engine/resources/TextureAsset.h"

using namespace engine;

namespace {

// SavePng writes to a path, so the bytes take a detour through a temporary file; the process id in
// its name keeps parallel runs apart.
std::vector<uint8_t> TinyPng() {
    Bitmap img;
    img.width = 4;
    img.height = 3;
    img.pixels.assign(4 * 3 * 4, 200);
    const auto file =
        std::filesystem::temp_directory_path() / ("tiny_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(img.SavePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

// The same file with another size in its header: a small file can claim a huge picture.
std::vector<uint8_t> Claiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. Width is therefore at byte 16 and height at 20, both with the high byte first: 12000
    // is written as 00 00 2E E0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// Texture assets and the renderer's pictures go through one decoder and agree on every file.
TEST(TextureAssetTest, OneDecoderRefusesBrokenFilesAndPicturesOverThePixelBudget) {
    const std::vector<uint8_t> png = TinyPng();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
        const char* reason;
    };
    // 4096 x 4097 is a single row more than 4096 x 4096, while 9000 x 2 is only 18000 pixels and
    // is refused for the length of its side.
    const std::vector<Case> cases = {
        {"a small picture", png, true, ""},
        {"12000 x 12000 claimed", Claiming(png, 12000, 12000), false, "budget"},
        {"one row over the budget", Claiming(png, 4096, 4097), false, "budget"},
        {"a side over the limit", Claiming(png, 9000, 2), false, "budget"},
        {"not a picture", std::vector<uint8_t>(64, 7), false, "broken"},
        {"empty", {}, false, "not an image"},
    };
    for (const Case& c : cases) {
        Bitmap bitmap;
        std::string error;
        EXPECT_EQ(Bitmap::DecodePng(c.bytes, bitmap, error), c.decodes) << c.name;
        // An empty reason is found in any string, so this holds for the accepted picture too.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // Bitmap returns false with a message, whereas TextureAsset throws; the two branches check
        // that both reach the same verdict.
        try {
            auto asset = TextureAsset::Decode("x.png", c.bytes);
            EXPECT_TRUE(c.decodes) << c.name;
            EXPECT_EQ(asset->width, 4) << c.name;
            EXPECT_EQ(asset->pixels.size(), 4u * 3 * 4) << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.decodes) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(TextureAssetTest, OnlyPlainFilesAreReadAsPictures) {
    Bitmap bitmap;
    std::string error;
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(Bitmap::LoadPng(folder, bitmap, error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::LoadPng(folder + "/no_such_picture.png", bitmap, error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

}  // namespace
