#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Bitmap.h"

namespace {

// `gearyard --screenshot` writes a picture of the asked size without any display.
TEST(ScreenshotCommandTest, WritesAPictureOfTheAskedSize) {
    struct Case {
        const char* scene;
        const char* size;
        int width, height;
    };
    for (const Case& c : {Case{"showcase", nullptr, 720, 1280}, Case{"garage", "360x640", 360, 640},
                          Case{"collection", "360x640", 360, 640}}) {
        const std::string out =
            (std::filesystem::temp_directory_path() /
             ("gearyard_shot_" + std::to_string(::getpid()) + "_" + std::string(c.scene) + ".png"))
                .string();
        std::filesystem::remove(out);
        std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + GEARYARD_BIN_DIR +
                              "/gearyard --screenshot " + out + " --frames 3 --scene " + c.scene;
        if (c.size) command += std::string(" --size ") + c.size;
        command += " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        engine::Bitmap img;
        std::string error;
        ASSERT_TRUE(engine::Bitmap::LoadPng(out, img, error)) << error;
        EXPECT_EQ(img.width, c.width) << c.scene;
        EXPECT_EQ(img.height, c.height) << c.scene;
        std::filesystem::remove(out);
    }
}

}  // namespace
