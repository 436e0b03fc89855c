/*
 * Runs the built gearyard binary as a child process and judges it by its exit status, its output
 * and the picture it leaves behind. One test shells out for several scenes and decodes each PNG to
 * check its size. The other reads the child's merged output through a pipe, because the wording of
 * the failure matters there too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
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
        // A picture left by an earlier process with the same id would let LoadPng pass even if
        // this run wrote nothing.
        std::filesystem::remove(out);
        std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + GEARYARD_BIN_DIR +
                              "/gearyard --screenshot " + out + " --frames 3 --scene " + c.scene;
        // A null size leaves the option off, so the first case checks the default of 720 by 1280.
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

// A picture that cannot be written (here a device that takes no bytes) fails the run instead of
// reporting it written.
TEST(ScreenshotCommandTest, APictureThatCannotBeWrittenFailsTheRun) {
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen ") + GEARYARD_BIN_DIR +
        "/gearyard --screenshot /dev/full --frames 1 --size 90x160 --scene showcase 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reading until fread returns 0 drains the pipe before pclose, so the child cannot block on a
    // full one.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code; WEXITSTATUS means something only when
    // WIFEXITED holds.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("gearyard: cannot write /dev/full"), std::string::npos) << output;
    EXPECT_EQ(output.find("screenshot: /dev/full"), std::string::npos) << output;
}

}  // namespace
