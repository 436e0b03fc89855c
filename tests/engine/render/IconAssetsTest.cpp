/*
 * Loads each listed sprite from the asset root and checks its size and alpha channel. An icon is
 * covered only once its name is in the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Bitmap.h"

using namespace engine;

// Every icon the interface names is built from its vector source into a clear-edged picture.
TEST(IconAssetsTest, EveryIconIsBuiltWithATransparentBackground) {
    for (const char* name :
         {"coin", "diamond", "gift", "lock", "bin", "wheel", "star", "play", "settings", "sound_on",
          "sound_off", "vibration", "close", "arrow", "plus", "video", "trophy", "speed"}) {
        const std::string path =
            std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/UI/Sprites/" + name + ".png";
        Bitmap img;
        std::string error;
        // The checks below read pixels, so a failed load ends the test here.
        ASSERT_TRUE(Bitmap::LoadPng(path, img, error)) << error;
        EXPECT_EQ(img.width, 256) << name;
        EXPECT_EQ(img.height, 256) << name;
        EXPECT_EQ(img.At(0, 0)[3], 0) << name << " has an opaque corner";
        int opaque = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) opaque += img.At(x, y)[3] > 200;
        // At least a tenth of the picture, 6553 of 65536 pixels, must be nearly opaque, which
        // catches an icon that came out blank.
        EXPECT_GT(opaque, img.width * img.height / 10) << name << " is nearly empty";
    }
}
