#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A short run of the long label check: the bots play on the sample garage, the tour opens every
// window and scrolls the shop through all its rows, and every judged label is on the frames.
TEST(LabelCheckCommandTest, AShortRunFindsEveryLargeLabelOnItsScreen) {
    const fs::path dir = fs::temp_directory_path() / ("gearyard-labels-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(GEARYARD_BIN_DIR) +
                                "/gearyard --autoplay 20 --size 360x640 --sample-save --label-check " +
                                (dir / "shots").string() + " --data-dir " + (dir / "data").string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    if (output.find("cannot open the window") != std::string::npos) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("\nlabels: "), std::string::npos) << output;
    EXPECT_NE(output.find(" tours=1 "), std::string::npos) << output;
    EXPECT_NE(output.find(" missing=0 "), std::string::npos) << output;
    for (const char* screen : {"screen BuyCarForm:", "screen SettingForm:", "screen CarMergeMainForm:"})
        EXPECT_NE(output.find(screen), std::string::npos) << screen << "\n" << output;
    EXPECT_NE(output.find("atlas: pictures"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_regular_file(dir / "shots" / "first-shop-bottom.png"));
    fs::remove_all(dir);
}

}  // namespace
